/*
 * Writes the current store's active MERLOJ rows as inventory lines to a text file the user picks.
 * The handler first builds all lines in memory from one query and asks for the destination after
 * that, so a failing query or an empty stock leaves no file behind. Each line comes from a
 * RegistroInventario filled here and formatted by EscreveRegistroInventario. AbreRelInvent titles
 * the window with the selected store and shows it modally.
 */
#include "exchange/Unt_RelInvent.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "exchange/ArquivoInventario.h"
#include "exchange/ArquivoMovimento.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include <memory>

TFrm_RelInvent::TFrm_RelInvent(QWidget* parent)
    : TJanelaTroca(QStringLiteral("Frm_RelInvent"), QStringLiteral("Gerar arquivo txt inventário"),
                   QStringLiteral("Gerar arquivo txt inventário  "), 160, parent)
{
    Dtp_Data = DataTroca("Dtp_Data", QStringLiteral("Data do inventário"), 24, 84, 140);
}

TFrm_RelInvent::~TFrm_RelInvent() = default;

void TFrm_RelInvent::TFrame11TbListarClick()
{
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    QStringList linhas;
    try {
        // Each row with its own balance and colour: the office counts every colour apart.
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select CDMRC, COR, STATUS, SDATEST from MERLOJ where LOJA = :LOJA and STATUS = 'A' "
                                "order by CDMRC, COR"));
        q.setParam(QStringLiteral("LOJA"), loja);
        for (q.open(); !q.eof(); q.next()) {
            RegistroInventario r;
            r.loja = loja;
            // The date picked in the window only labels the records; the balance is the one stored
            // now, whatever date is chosen.
            r.data = Dtp_Data->date();
            r.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
            r.quantidade = q.fieldByName(QStringLiteral("SDATEST")).asFloat();
            r.status = q.fieldByName(QStringLiteral("STATUS")).asString();
            r.cor = q.fieldByName(QStringLiteral("COR")).asString();
            // Set even for a row whose colour is blank. In TFrm_RecebInvent this flag chooses the
            // update that is bound to one colour.
            r.comCor = true;
            linhas << EscreveRegistroInventario(r);
        }
    } catch (const ErroArquivoMovimento& e) {
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("A"));
        return;
    } catch (const std::exception& e) {
        TrataErro(e);
        return;
    }
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados Produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QString arquivo = report::chooseTextFile(this);
    // An empty name means no file was chosen and ends without a message.
    if (arquivo.isEmpty())
        return;
    QFile f(caminhos::local(arquivo));
    // Truncate drops the former content of a file with this name. Without the Text flag Qt writes
    // the bytes as windows1252Lines gives them, line ends included.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(report::windows1252Lines(linhas)) < 0)
        ui::message(QStringLiteral("Aviso"),
                    QStringLiteral("Não foi possível gravar o arquivo %1.\r%2").arg(arquivo, f.errorString()),
                    ui::Icon::Warning);
}

void AbreRelInvent()
{
    auto janela = std::make_unique<TFrm_RelInvent>();
    const QString local = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    janela->setWindowTitle(QStringLiteral("Gerar arquivo txt inventário do local: ") + local);
    ui::modal(janela.get());
}
