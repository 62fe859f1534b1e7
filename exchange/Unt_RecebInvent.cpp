/*
 * Takes a store's counted stock from a text file into MERLOJ, in one transaction for the whole
 * file. The click handler asks for confirmation, looks up the file name in the LOJA register,
 * reads the lines and turns each into a RegistroInventario that one of two prepared updates
 * writes. The commit comes after the last line; an exception before it leads to a handler that
 * rolls back. The window title doubles as the progress display. AbreRecebInvent builds the window,
 * puts the store in its title and runs it modally.
 */
#include "exchange/Unt_RecebInvent.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "db/Field.h"
#include "db/Query.h"
#include "exchange/ArquivoInventario.h"
#include "exchange/ArquivoMovimento.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

#include <memory>

TFrm_RecebInvent::TFrm_RecebInvent(QWidget* parent)
    : TJanelaTroca(QStringLiteral("Frm_RecebInvent"), QStringLiteral("Atualizar inventário da loja"),
                   QStringLiteral("Atualizar inventário da loja "), 120, parent)
{
}

TFrm_RecebInvent::~TFrm_RecebInvent() = default;

void TFrm_RecebInvent::TFrame11TbListarClick()
{
    if (ui::message(QStringLiteral("Deseja importar inventário ?"), QStringLiteral("Deseja iniciar o processo ?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // Kept before the loop overwrites the title with its line counter, so that a failed run can
    // put it back.
    const QString caption = windowTitle();
    int outraLoja = 0;
    try {
        Query busca(DmQuiroval->DbQuiroval, t);
        busca.setSql(QStringLiteral("select ARQUIVO from LOJA where CDLOJA = :CDLOJA"));
        busca.setParam(QStringLiteral("CDLOJA"), loja);
        busca.open();
        // A store without a LOJA row and a store with a blank ARQUIVO both end as an empty name,
        // which the check below refuses.
        const QString nome = busca.eof() ? QString() : busca.field(0).asString().trimmed();
        busca.close();
        // The store's register names a file inside the folder, never a path.
        if (nome.isEmpty() || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char('/'))
            || nome.contains(QLatin1String(".."))) {
            AvisoUsuario(QStringLiteral("O arquivo de inventário \"%1\" do cadastro da loja não é válido.").arg(nome),
                         QStringLiteral("OK"), QStringLiteral("A"));
            return;
        }
        const QString arquivo = IncluiBarraFinal(PastaExe) + QStringLiteral("INVENT\\") + nome;
        const QStringList linhas = LeLinhasArquivoTroca(caminhos::local(arquivo), arquivo);
        Query existe(DmQuiroval->DbQuiroval, t);
        existe.setSql(QStringLiteral("select first 1 CDMRC from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA"));
        Query todas(DmQuiroval->DbQuiroval, t);
        todas.setSql(QStringLiteral("update MERLOJ set ESTFISICO = :ESTFISICO, DTBALANCO = :DTBALANCO "
                                    "where CDMRC = :CDMRC and LOJA = :LOJA"));
        Query umaCor(DmQuiroval->DbQuiroval, t);
        umaCor.setSql(QStringLiteral("update MERLOJ set ESTFISICO = :ESTFISICO, DTBALANCO = :DTBALANCO "
                                     "where CDMRC = :CDMRC and LOJA = :LOJA and COR = :COR"));
        // The file is posted whole or not at all: a bad line takes back the lines before it.
        for (int i = 0; i < linhas.size(); ++i) {
            const QString& linha = linhas.at(i);
            setWindowTitle(QStringLiteral("Lendo Linha : ") + QString::number(i) + QStringLiteral(" de: ")
                           + QString::number(linhas.size() - 1));
            if (linha.trimmed().isEmpty())
                continue;
            RegistroInventario r;
            try {
                r = LeRegistroInventario(linha);
            } catch (const ErroArquivoMovimento& e) {
                throw ErroArquivoMovimento(QStringLiteral("Linha %1 do arquivo %2: %3\rNada do arquivo foi gravado.")
                                               .arg(i + 1)
                                               .arg(arquivo, e.mensagem()));
            }
            // Lines of another store do not stop the file; they are only counted for the closing
            // message.
            if (r.loja != loja) {
                ++outraLoja;
                continue;
            }
            existe.setParam(QStringLiteral("CDMRC"), r.produto);
            existe.setParam(QStringLiteral("LOJA"), r.loja);
            existe.open();
            // A product with no MERLOJ row for this store is passed over without being counted.
            // The query is closed first, so that it can be opened again with the next line's
            // parameters.
            const bool achou = !existe.eof();
            existe.close();
            if (!achou)
                continue;
            // A record with a colour updates that colour's row alone. One without a colour writes
            // its count to each row the product has in the store.
            Query& grava = r.comCor ? umaCor : todas;
            grava.setParam(QStringLiteral("ESTFISICO"), r.quantidade);
            grava.setParam(QStringLiteral("DTBALANCO"), r.data);
            grava.setParam(QStringLiteral("CDMRC"), r.produto);
            grava.setParam(QStringLiteral("LOJA"), r.loja);
            if (r.comCor)
                grava.setParam(QStringLiteral("COR"), r.cor);
            grava.execSql();
        }
        // Nothing is lasting until this commit; when it returns false the run ends without the
        // success message.
        if (!GravaTransacao(t)) {
            setWindowTitle(caption);
            return;
        }
    } catch (const ErroArquivoMovimento& e) {
        setWindowTitle(caption);
        DesfazTransacao(t);
        TrataErro(e.mensagem());
        return;
    } catch (const std::exception& e) {
        setWindowTitle(caption);
        DesfazTransacao(t, e);
        return;
    }
    QString fim = QStringLiteral("Processo concluído com êxito.");
    if (outraLoja > 0)
        fim += QStringLiteral("\r%1 linha(s) de outra loja não foram lidas.").arg(outraLoja);
    ui::message(QString(), fim);
}

void AbreRecebInvent()
{
    auto janela = std::make_unique<TFrm_RecebInvent>();
    const QString local = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    janela->setWindowTitle(QStringLiteral("Atualizar inventário da loja: ") + local);
    ui::modal(janela.get());
}
