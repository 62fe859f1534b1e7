/*
 * Posts the sales in the stores' .PDV files to the back-office database. A run copies the listed
 * files to the import folder, lists that folder again and gives each file found there to
 * RecebeVendas, whose options carry the commit, the store check and the progress display as
 * callbacks. memLista is both the display and the working list: ListarArquivos fills it and the
 * handler reads the paths back from its text. Once the loop ends without an exception the files
 * move to the Processado subfolder; a failure leaves them in the import folder.
 */
#include "exchange/Unt_RelmovimentoPdv.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "exchange/ArquivoMovimento.h"
#include "exchange/MovimentoLoja.h"
#include "exchange/RecebeVendas.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

TFrm_RelmovimentoPdv::TFrm_RelmovimentoPdv(QWidget* parent)
    : TJanelaTroca(QStringLiteral("Frm_RelmovimentoPdv"), QStringLiteral("Receber movimento das lojas"),
                   QStringLiteral("Receber arquivo txt do movimento  "), 420, parent)
{
    auto* l0 = new QLabel(QStringLiteral("Pasta"), this);
    l0->setGeometry(24, 80, 100, 16);
    EdtPasta = new QLineEdit(this);
    EdtPasta->setObjectName(QStringLiteral("EdtPasta"));
    EdtPasta->setGeometry(24, 98, 520, 24);
    BtnPasta = new QPushButton(QStringLiteral("..."), this);
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    BtnPasta->setGeometry(552, 98, 40, 24);
    auto* l1 = new QLabel(QStringLiteral("Arquivos"), this);
    l1->setGeometry(24, 130, 100, 16);
    memLista = new QPlainTextEdit(this);
    memLista->setObjectName(QStringLiteral("memLista"));
    // The import takes its paths from this text, so the user must not be able to edit it.
    memLista->setReadOnly(true);
    memLista->setGeometry(24, 148, 568, 180);
    Label6 = new QLabel(this);
    Label6->setGeometry(24, 336, 600, 16);
    Label1 = new QLabel(this);
    Label1->setGeometry(24, 356, 600, 16);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(24, 380, 568, 16);
    ProgressBar1->hide();
    connect(BtnPasta, &QPushButton::clicked, this, &TFrm_RelmovimentoPdv::BtnPastaClick);
}

TFrm_RelmovimentoPdv::~TFrm_RelmovimentoPdv() = default;

QString TFrm_RelmovimentoPdv::PastaImportacao()
{
    return IncluiBarraFinal(PastaExe) + QStringLiteral("recep\\");
}

void TFrm_RelmovimentoPdv::BtnPastaClick()
{
    const QString escolhida = ui::directory(this, QStringLiteral("Pasta"), caminhos::local(EdtPasta->text()));
    if (escolhida.isEmpty())
        return;
    EdtPasta->setText(caminhos::windows(escolhida));
    ListarArquivos(EdtPasta->text());
}

void TFrm_RelmovimentoPdv::ListarArquivos(const QString& pastaWindows)
{
    // The list has the same name as the caminhos namespace. Before :: the compiler considers only
    // namespaces and types, so caminhos::local below still reaches the function.
    QStringList caminhos;
    const QString pasta = IncluiBarraFinal(pastaWindows);
    // Only the folder's own files are listed, sorted by name, without going into subfolders; this
    // keeps files already moved to Processado out of the next import. The suffix matches in either
    // case, .pdv or .PDV.
    for (const QString& nome : QDir(caminhos::local(pasta)).entryList(QDir::Files, QDir::Name))
        if (nome.endsWith(QLatin1String(".PDV"), Qt::CaseInsensitive))
            caminhos << pasta + nome;
    memLista->setPlainText(caminhos.join(QLatin1Char('\n')));
}

void TFrm_RelmovimentoPdv::TFrame11TbListarClick()
{
    const QStringList lista = memLista->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lista.isEmpty()) {
        AvisoUsuario(QStringLiteral("Lista de arquivos vazia"), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ui::message(QStringLiteral("Deseja importar produtos"), QStringLiteral("Deseja iniciar o processo ?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    ProgressBar1->show();
    const QString importacao = PastaImportacao();
    QDir().mkpath(caminhos::local(importacao));
    const QString escolhida = IncluiBarraFinal(EdtPasta->text().trimmed());
    // When the import folder itself is chosen the copy is skipped: source and target would be the
    // same file, and the remove below would delete it. Case is ignored, as Windows paths do not
    // depend on it.
    if (escolhida.toUpper() != importacao.toUpper()) {
        for (const QString& arquivo : lista) {
            const QString destino = caminhos::local(importacao) + QLatin1Char('/') + QFileInfo(caminhos::local(arquivo)).fileName();
            // QFile::copy does not overwrite, so an older file of the same name has to go first.
            QFile::remove(destino);
            QFile::copy(caminhos::local(arquivo), destino);   // a file that cannot be copied is passed over
        }
    }
    // The list now shows the import folder, so the run also takes files that an earlier failed
    // import left there, beside those just copied.
    ListarArquivos(importacao);
    const QStringList arquivos = memLista->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    OpcoesRecebeVendas o;
    o.origem = OrigemArquivoMovimento::Loja;
    o.paraNaFalha = true;
    // GravaTransacao tells of failure by its result; the exception turns that into an error the
    // handlers below can catch.
    o.confirma = [&t] {
        if (!GravaTransacao(t))
            throw ErroArquivoMovimento(QStringLiteral("A gravação da venda falhou."));
    };
    try {
        for (const QString& arquivo : arquivos) {
            const QString nome = QFileInfo(caminhos::local(arquivo)).fileName();
            Label6->setText(QStringLiteral("Processando: ") + arquivo);
            const QStringList linhas = LeLinhasArquivoTroca(caminhos::local(arquivo), arquivo);
            // A sale of another store than the one the file's name declares is not posted.
            const QString lojaArquivo = LojaDoArquivoMovimentoLoja(nome);
            // Set anew for each file, since it holds references to this round's arquivo and
            // lojaArquivo, which end with the round. In a file whose name gives store 02, a header
            // with store 03 raises the error.
            o.confereCabecalho = [&](const RegistroVendaC& c, int linha) {
                if (c.loja != lojaArquivo)
                    throw ErroArquivoMovimento(QStringLiteral("O arquivo %1 traz na linha %2 uma venda da loja %3, que não é "
                                                              "a loja do arquivo.")
                                                   .arg(arquivo)
                                                   .arg(linha)
                                                   .arg(c.loja));
            };
            o.progresso = [&](int i, int total) {
                ProgressBar1->setRange(0, total);
                ProgressBar1->setValue(i + 1);
                Label1->setText(QStringLiteral("Lendo Linha ") + QString::number(i) + QStringLiteral(" de: ")
                                + QString::number(total - 1));
                QApplication::processEvents();
            };
            RecebeVendas(t, arquivo, linhas, o);
        }
    } catch (const ErroArquivoMovimento& e) {
        // The files stay in the import folder for the next import.
        DesfazTransacao(t);
        TrataErro(e.mensagem());
        return;
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        return;
    }
    // The files read are kept, the import folder's perhaps the only copy of them.
    const QString processado = caminhos::local(importacao + QStringLiteral("Processado\\"));
    QStringList naoGuardados;
    for (const QString& arquivo : arquivos)
        if (GuardaArquivoLido(caminhos::local(arquivo), processado).isEmpty())
            naoGuardados << arquivo;
    QString fim = QStringLiteral("Processo concluído com êxito.");
    if (!naoGuardados.isEmpty())
        fim += QStringLiteral("\rNão foi possível mover para a pasta %1 os arquivos:\r").arg(importacao + QStringLiteral("Processado\\"))
               + naoGuardados.join(QLatin1Char('\r'));
    ui::message(QString(), fim);
    ProgressBar1->hide();
    Label6->clear();
    Label1->clear();
}

void AbreRelmovimentoPdv()
{
    auto janela = std::make_unique<TFrm_RelmovimentoPdv>();
    janela->setWindowTitle(QStringLiteral("Receber movimento de venda das lojas  "));
    ui::modal(janela.get());
}
