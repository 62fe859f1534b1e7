/*
 * Exports the current store's sales between two dates to a text file in the chosen folder.
 * LinhasMovimentoLoja builds the lines and reports its progress through a callback; the lines then
 * pass through the in-memory table ClientDataSetMov and are read back from it for writing. The
 * table is emptied at the start, so it holds the lines of one run. The folder stays in Windows
 * form on screen, and caminhos::local turns paths into local ones where Qt needs them.
 */
#include "exchange/Unt_RelMovimento.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "exchange/ArquivoMovimento.h"
#include "exchange/MovimentoLoja.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

TFrm_RelMovimento::TFrm_RelMovimento(QWidget* parent)
    : TJanelaTroca(QStringLiteral("Frm_RelMovimento"), QStringLiteral("Exportar movimento de vendas do ponto de venda para o escritório"),
                   QStringLiteral("Gerar arquivo txt do movimento  "), 260, parent)
{
    Dtp_Data1 = DataTroca("Dtp_Data1", QStringLiteral("Data inicial"), 24, 84);
    Dtp_Data2 = DataTroca("Dtp_Data2", QStringLiteral("Data final"), 150, 84);
    auto* l3 = new QLabel(QStringLiteral("Pasta"), this);
    l3->setGeometry(24, 134, 100, 16);
    EdtPasta = new QLineEdit(PastaExe, this);
    EdtPasta->setObjectName(QStringLiteral("EdtPasta"));
    EdtPasta->setGeometry(24, 152, 520, 24);
    BtnPasta = new QPushButton(QStringLiteral("..."), this);
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    BtnPasta->setGeometry(552, 152, 40, 24);
    Animate1 = new QProgressBar(this);
    Animate1->setGeometry(24, 190, 568, 16);
    // A minimum and maximum of 0 make QProgressBar show a busy indicator instead of a percentage.
    Animate1->setRange(0, 0);
    Animate1->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(24, 214, 568, 16);
    ProgressBar1->hide();
    ClientDataSetMov = new MemTable(this);
    // Each record of the file is one row of this single column, declared with a size of 300; a
    // change that makes records longer has to consider this size too.
    ClientDataSetMov->addFieldDef(QStringLiteral("LINHA"), FieldType::String, 300);
    ClientDataSetMov->createDataSet();
    connect(BtnPasta, &QPushButton::clicked, this, &TFrm_RelMovimento::BtnPastaClick);
}

TFrm_RelMovimento::~TFrm_RelMovimento() = default;

void TFrm_RelMovimento::BtnPastaClick()
{
    const QString escolhida = ui::directory(this, QStringLiteral("Pasta"), caminhos::local(EdtPasta->text()));
    // An empty result means no folder was chosen and leaves the field as it was.
    if (!escolhida.isEmpty())
        EdtPasta->setText(caminhos::windows(escolhida));
}

void TFrm_RelMovimento::TFrame11TbListarClick()
{
    // Each run writes its own period only.
    ClientDataSetMov->emptyTable();
    Animate1->show();
    ProgressBar1->show();
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    QStringList linhas;
    try {
        linhas = LinhasMovimentoLoja(DmQuiroval->IBTransactionQuiroval, loja, Dtp_Data1->date(), Dtp_Data2->date(),
                                     [this](int i, int total) {
                                         ProgressBar1->setRange(0, total);
                                         // The index counts from zero, so one is added for the bar
                                         // to end full: index 9 of 10 gives 10.
                                         ProgressBar1->setValue(i + 1);
                                         // The callback runs inside this click handler; without
                                         // handling events here the window would not repaint until
                                         // the lines are done.
                                         QApplication::processEvents();
                                     });
    } catch (const ErroArquivoMovimento& e) {
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("A"));
        return;
    } catch (const std::exception& e) {
        TrataErro(e);
        return;
    }
    // Checked before the name is built and the file opened, so a period without lines creates no
    // file.
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados Produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    for (const QString& l : linhas) {
        ClientDataSetMov->append();
        ClientDataSetMov->fieldByName(QStringLiteral("LINHA")).setValue(l);
        ClientDataSetMov->post();
    }
    // The name is made from the store and the moment of the export, not from the chosen period.
    const QString arquivo = NomeArquivoMovimentoLoja(EdtPasta->text().trimmed(), loja, QDateTime::currentDateTime());
    QStringList gravar;
    for (ClientDataSetMov->first(); !ClientDataSetMov->eof(); ClientDataSetMov->next())
        gravar << ClientDataSetMov->fieldByName(QStringLiteral("LINHA")).asString();
    QFile f(caminhos::local(arquivo));
    // The open comes first in the condition, so nothing is written to a file that did not open;
    // both failures share one message with Qt's reason.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(report::windows1252Lines(gravar)) < 0) {
        TrataErro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + f.errorString());
        return;
    }
    f.close();
    Animate1->hide();
    ProgressBar1->hide();
    ui::message(QString(), QStringLiteral("Operação concluída.\rArquivo gerado em : \r") + arquivo);
}

void AbreRelMovimento()
{
    auto janela = std::make_unique<TFrm_RelMovimento>();
    const QString local = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    janela->setWindowTitle(QStringLiteral("Gerar arquivo txt com movimento do local: ") + local);
    ui::modal(janela.get());
}
