/*
 * Keeps one client's CONTATOSCLI rows in a list with its editor, and prints the current row as a
 * service order. The constructor points the shared Qr_ContatosCli at the client and moves the list
 * button from the base's action to the order's preview. The report is laid out once, on first use,
 * and its expressions read the list's current row whenever it prints. The client's own data comes
 * from a separate query, run as the page header is about to print.
 */
#include "partners/ContatosCli.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/UNT_DETALHESCONTATOSCli.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>

TFrm_ContatosCli* Frm_ContatosCli = nullptr;

namespace {

// The client's row as the service order prints it: name, address, phones, district and city.
struct ClienteOrdemServico {
    QString nome, endereco, telefone, celular, bairro, cidade;
};

// Reads the client with a query of its own, so the list's current contact is not disturbed. The
// left joins keep a client whose district or city code has no match; those names then come out
// blank.
ClienteOrdemServico LeClienteOrdemServico(const QVariant& cdclie)
{
    ClienteOrdemServico c;
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("select CLIENTES.NOME, CLIENTES.LOGRADOURO, CLIENTES.ENDRES, CLIENTES.NUMERO, CLIENTES.COMPLEMENTO,"
                            " CLIENTES.FONERES, CLIENTES.CELRES, CLIENTES.ESTRES, CLIENTES.CEPRES, BAIRRO.BAIRRO, CIDADE.CIDADE"
                            " from CLIENTES left join BAIRRO on BAIRRO.CODBAI = CLIENTES.BAIRES"
                            " left join CIDADE on CIDADE.CODCID = CLIENTES.CIDRES where CLIENTES.CDCLIE = :CdClie"));
    q.setParam(QStringLiteral("CdClie"), cdclie);
    q.open();
    // An unknown client gives blank fields, and the order still prints with its labels.
    if (q.eof())
        return c;
    auto t = [&](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
    c.nome = t("NOME");
    // Blank parts are left out before joining, so RUA, an empty ENDRES and number 120 give "RUA
    // 120" without a double space.
    QStringList partes;
    for (const char* campo : {"LOGRADOURO", "ENDRES", "NUMERO", "COMPLEMENTO"})
        if (!t(campo).isEmpty())
            partes << t(campo);
    c.endereco = partes.join(QLatin1Char(' '));
    c.telefone = FormataTelefone(t("FONERES"));
    c.celular = FormataTelefone(t("CELRES"));
    c.bairro = t("BAIRRO");
    // City, state and CEP share one text, as in "CAMPINAS SP Cep : " followed by the code. The
    // separators remain even when the values are blank.
    c.cidade = t("CIDADE") + QLatin1Char(' ') + t("ESTRES") + QStringLiteral(" Cep : ") + t("CEPRES");
    q.close();
    return c;
}

} // namespace

TFrm_ContatosCli::TFrm_ContatosCli(const QVariant& cdclie, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_ContatosCli, parent), Cliente(cdclie)
{
    setObjectName(QStringLiteral("Frm_ContatosCli"));
    Tabela = QStringLiteral("CONTATOSCLI");
    // Two columns make the key, separated by a semicolon: the list shows SEQ alone, but a row is
    // identified together with its client.
    CampoChave = QStringLiteral("CDCLIE;SEQ");
    TituloBarra = QStringLiteral("Contatos ");
    Colunas = {{QStringLiteral("SEQ"), QStringLiteral("Seq.")},
               {QStringLiteral("ASSUNTO"), QStringLiteral("Assunto"), 319},
               {QStringLiteral("ANALISTA"), QStringLiteral("Analista"), 112},
               {QStringLiteral("FECHADO"), QStringLiteral("Fechado <S/N>")},
               {QStringLiteral("DATAA"), QStringLiteral("Próxima ação")},
               {QStringLiteral("HORA"), QStringLiteral("Hora")},
               {QStringLiteral("DATAT"), QStringLiteral("Data do término")}};
    GridTop = 58;
    GridAltura = 525;
    DestacaTitulos = false;
    CaptionInclusao = QStringLiteral("Inclusão");
    CaptionAlteracao = QStringLiteral("Alteração");
    // The query is shared through the data module and may still hold another client's contacts, so
    // it is closed before the SQL and parameter are replaced.
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("select CONTATOSCLI.* from CONTATOSCLI join CLIENTES on CLIENTES.CDCLIE = CONTATOSCLI.CDCLIE"
                                    " where CONTATOSCLI.CDCLIE = :CdClie order by CONTATOSCLI.SEQ"));
    Qr_Lista->setParam(QStringLiteral("CdClie"), Cliente);
    // The print is the service order of the current contact.
    disconnect(TFrameBase1->Tblistar, nullptr, this, nullptr);
    // The earlier connections from this button to the window are dropped first; otherwise one
    // click would run the base's action as well as the preview.
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, &TFrm_ContatosCli::TFrameBase1Image7Click);
    // The grid's titles do not search here.
    disconnect(Dbg_Grid->horizontalHeader(), nullptr, this, nullptr);
}

TFrm_ContatosCli::~TFrm_ContatosCli()
{
    if (Frm_ContatosCli == this)
        Frm_ContatosCli = nullptr;
}

TDetalheCadastro* TFrm_ContatosCli::CriaDetalhe()
{
    // Sets the global to the newest editor while returning it. The client's code is passed in, as
    // a new contact has no row to take it from.
    return Frm_DETALHESCONTATOSCLI = new TFrm_DETALHESCONTATOSCLI(Cliente, this);
}

void TFrm_ContatosCli::TFrameBase1TbIncluirClick()
{
    // The cast relies on CriaDetalhe returning this type. A contact being included starts with
    // today as the date of its next action, and the other fields stay as the editor made them.
    auto* d = static_cast<TFrm_DETALHESCONTATOSCLI*>(CriaDetalhe());
    d->setWindowTitle(CaptionInclusao);
    d->QueryLista = Qr_Lista;
    d->Dtp_Dataa->setDate(QDate::currentDate());
    ui::modal(d);
}

void TFrm_ContatosCli::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    auto& d = static_cast<TFrm_DETALHESCONTATOSCLI&>(detalhe);
    // The base goes first, and the three controls below then get values in their own form: a date,
    // a formatted text and an option index.
    TListaCadastro::PreencheDetalhe(d);
    const Field& dataa = Qr_Lista->fieldByName(QStringLiteral("DATAA"));
    // A date editor cannot be set to null, so a row without DATAA leaves the date the editor
    // already shows.
    if (!dataa.isNull())
        d.Dtp_Dataa->setDate(dataa.asDate());
    const Field& datat = Qr_Lista->fieldByName(QStringLiteral("DATAT"));
    // This control takes text, so a contact with no end date can be shown as blank.
    d.Dtp_Datat->setText(datat.isNull() ? QString() : datat.asDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Just "S" selects the first option. "N", a null or another value selects the second.
    d.RgFechado->setItemIndex(Qr_Lista->fieldByName(QStringLiteral("FECHADO")).asString() == QLatin1String("S") ? 0 : 1);
}

QString TFrm_ContatosCli::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir este lançamento ") + QStringLiteral(" ?");
}

void TFrm_ContatosCli::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Shift does not print here; the print image does.
    if (tecla != Qt::Key_Shift)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// Lays out the header and detail bands without reading data: what is added here are functions that
// run at printing. It must run once per report, since another call would add the bands again;
// OrdemDeServico sees to that.
void TFrm_ContatosCli::MontaOrdemDeServico()
{
    report::Report& r = Qr_OrdemServico;
    r.documentTitle = QStringLiteral("Ordem de serviço");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    auto texto = [this](const char* campo) {
        // The name is copied into the inner function, which runs after this method has returned.
        // Only the field's name is fixed here; its value comes from the row current at printing.
        return [this, c = QString::fromLatin1(campo)] { return Qr_Lista->fieldByName(c).asString(); };
    };
    auto data = [this](const char* campo) {
        return [this, c = QString::fromLatin1(campo)] {
            const Field& f = Qr_Lista->fieldByName(c);
            // A null date prints as blank instead of being formatted.
            return f.isNull() ? QString() : br::date(f.asDate());
        };
    };
    // Held by shared pointer because the header's expressions and its beforePrint outlive this
    // method. They share one object, so filling it once serves all the client's lines.
    auto cliente = std::make_shared<ClienteOrdemServico>();

    report::Band& cab = r.pageHeader(150);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Ordem de serviço"), 0, 4).fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 40, 22);
    cab.addLabel(QStringLiteral("Página :"), 600, 4);
    cab.addSystemData(report::SysKind::PageNumber, 660, 4);
    cab.addLabel(QStringLiteral("Cliente :"), 0, 44).bold();
    cab.addExpression([cliente] { return cliente->nome; }, 80, 44, 420);
    cab.addExpression(texto("CDCLIE"), 520, 44, 80);
    cab.addLabel(QStringLiteral("Endereço :"), 0, 62).bold();
    cab.addExpression([cliente] { return cliente->endereco; }, 80, 62, 600);
    cab.addLabel(QStringLiteral("Telefone :"), 0, 80).bold();
    cab.addExpression([cliente] { return cliente->telefone; }, 80, 80, 160);
    cab.addLabel(QStringLiteral("Celular :"), 260, 80).bold();
    cab.addExpression([cliente] { return cliente->celular; }, 330, 80, 160);
    cab.addLabel(QStringLiteral("Bairro :"), 0, 98).bold();
    cab.addExpression([cliente] { return cliente->bairro + QStringLiteral("   ") + QStringLiteral("  Cidade : ") + cliente->cidade; },
                      80, 98, 620);
    cab.addHLine(0, 120);
    // lblfoneresBeforePrint: the client's row, read when the page header prints.
    cab.beforePrint = [this, cliente](report::Band&, bool&) { *cliente = LeClienteOrdemServico(Cliente); };

    report::Band& corpo = r.detail(330);
    corpo.name = QStringLiteral("Detalhe");
    corpo.addLabel(QStringLiteral("Analista :"), 0, 4).bold();
    corpo.addExpression(texto("ANALISTA"), 90, 4, 200);
    corpo.addLabel(QStringLiteral("Assunto :"), 0, 24).bold();
    corpo.addExpression(texto("ASSUNTO"), 90, 24, 600);
    for (int i = 1; i <= 7; ++i) {
        const QByteArray campo = "OBS" + QByteArray::number(i);
        // The lines are 20 apart: OBS1 falls at 44, OBS2 at 64 and OBS7 at 44 + 6 * 20 = 164,
        // which leaves room for the date line at 190. An eighth line would fall at 184 and run
        // into it.
        corpo.addExpression([this, c = QString::fromLatin1(campo)] { return Qr_Lista->fieldByName(c).asString(); }, 90,
                            44 + (i - 1) * 20, 600);
    }
    corpo.addLabel(QStringLiteral("Data / Hora :"), 0, 190).bold();
    // The two readers are kept by value and called together at printing. Without a date the text
    // is a space and the hour.
    corpo.addExpression([this, d = data("DATAA"), h = texto("HORA")] { return d() + QLatin1Char(' ') + h(); }, 90, 190, 200);
    corpo.addLabel(QStringLiteral("Termino :"), 0, 210).bold();
    corpo.addExpression(data("DATAT"), 90, 210, 200);
}

report::Report& TFrm_ContatosCli::OrdemDeServico()
{
    // The flag keeps a second preview from adding the bands to the same report again. The reuse is
    // harmless to the data, since the expressions look the row up anew.
    if (!ordemMontada_) {
        MontaOrdemDeServico();
        ordemMontada_ = true;
    }
    return Qr_OrdemServico;
}

void TFrm_ContatosCli::TFrameBase1Image7Click()
{
    // The expressions read the current row of Qr_Lista, so an empty list must stop here.
    if (ListaVazia())
        return;
    protegido([&] { OrdemDeServico().preview(this); });
}
