/*
 * Previews the active clients who have not bought for a given number of days, under a heading for
 * each representative. The constructor builds both the entry panel and the report layout;
 * TFrame11TbListarClick then has MontaConsulta check the day count, fill the header labels and
 * open Qr_clientes. The bands and the two printed expressions read that query directly, so it has
 * to stay open and sorted by representative name while the preview runs.
 */
#include "partners/Unt_RelClientesSemComprar.h"
#include "partners/FiltroRelClientes.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelClientesSemComprar* Frm_RelClientesSemComprar = nullptr;

// The query works on DmQuiroval's database and transaction, so DmQuiroval has to exist first. Each
// label and button is placed from its edit, which must therefore be created before them.
TFrm_RelClientesSemComprar::TFrm_RelClientesSemComprar(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_clientes(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelClientesSemComprar"));
    setWindowTitle(QStringLiteral("Clientes que não compram a mais de x dias"));
    teclas_ = Teclas::ListaSemConferir;
    // The panel starts at y = 69 and is 190 high, so the form ends exactly where the panel does,
    // at 259.
    resize(665, 69 + 190);
    Panel1->setGeometry(0, 69, 665, 190);

    Edt_CdCom = NovoEdit("Edt_CdCom", QStringLiteral("Representante..."), 8, 8, 40, 3);
    ForcaMaiusculas(Edt_CdCom);
    LblComis = NovoRotulo("LblComis", Edt_CdCom);
    BtnCdCom1 = NovoBotao("BtnCdCom1", Edt_CdCom, TipoCodigoRel::Representante, LblComis);
    RestringeAoSair(Edt_CdCom);
    Edt_Estado = NovoEdit("Edt_Estado", QStringLiteral("Estado ..............."), 8, 34, 40, 2);
    ForcaMaiusculas(Edt_Estado);
    LblUf = NovoRotulo("LblUf", Edt_Estado);
    BtnEstOutro1 = NovoBotao("BtnEstOutro1", Edt_Estado, TipoCodigoRel::Estado, LblUf);
    Edt_Cidade = NovoEdit("Edt_Cidade", QStringLiteral("Cidade................"), 8, 60, 60, 9);
    FiltroNumerico(Edt_Cidade);
    LblCidade = NovoRotulo("LblCidade", Edt_Cidade);
    BtnCidOutro1 = NovoBotao("BtnCidOutro1", Edt_Cidade, TipoCodigoRel::Cidade, LblCidade);
    Edt_bairro = NovoEdit("Edt_bairro", QStringLiteral("Bairro ................."), 8, 86, 60, 9);
    FiltroNumerico(Edt_bairro);
    LblBairro = NovoRotulo("LblBairro", Edt_bairro);
    BtnBaiOutro1 = NovoBotao("BtnBaiOutro1", Edt_bairro, TipoCodigoRel::Bairro, LblBairro);
    auto* grupo = new QGroupBox(QStringLiteral("Nº de Dias que o cliente não compra"), Panel1);
    grupo->setGeometry(8, 116, 300, 56);
    // This box sits inside the group box and is not made by NovoEdit, so its name, place and
    // handling are set up by hand. Five characters limit the count to 99999, which fits an int.
    EdtQtde = new QLineEdit(grupo);
    EdtQtde->setObjectName(QStringLiteral("EdtQtde"));
    EdtQtde->setGeometry(10, 24, 80, 21);
    EdtQtde->setMaxLength(5);
    AceitaSoNumeros(EdtQtde);
    Controla(EdtQtde);
    // EdtQtde is left out because it holds a number of days, not a code with a name to look up.
    conferidos_ = {Edt_CdCom, Edt_Estado, Edt_Cidade, Edt_bairro};

    // In these four entries the true or false tells whether the code is a number: representative
    // and state codes are text, city and district codes are integers.
    AdicionaFiltro({Edt_CdCom, BtnCdCom1, LblComis, QStringLiteral("NomeComis"), QStringLiteral("CDCOM"), QStringLiteral("comis"),
                    false, QStringLiteral("O código do representante não foi encontrado.")});
    AdicionaFiltro({Edt_Estado, BtnEstOutro1, LblUf, QStringLiteral("DescrEst"), QStringLiteral("CdEst"), QStringLiteral("Estado"),
                    false, QStringLiteral("O código do estado não foi encontrado.")});
    AdicionaFiltro({Edt_Cidade, BtnCidOutro1, LblCidade, QStringLiteral("Cidade"), QStringLiteral("CodCid"),
                    QStringLiteral("Cidade"), true, QStringLiteral("O código da cidade não foi encontrado.")});
    AdicionaFiltro({Edt_bairro, BtnBaiOutro1, LblBairro, QStringLiteral("Bairro"), QStringLiteral("CodBai"),
                    QStringLiteral("Bairro"), true, QStringLiteral("O código do bairro não foi encontrado.")});
    // The city's name follows its code as it is typed.
    connect(Edt_Cidade, &QLineEdit::textEdited, this, [this] { DescricoesF2(); });

    QuickRep1.documentTitle = QStringLiteral("Clientes que não compram");
    QuickRep1.paper = report::Paper::Letter;
    report::Band& cab = QuickRep1.pageHeader(112);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 44, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 16);
    cab.addSystemData(report::SysKind::Time, 44, 16);
    // This label and the next two kept by pointer start empty, since the company, the day count
    // and the chosen filters are known only when MontaConsulta runs.
    LblEmpresa = &cab.addLabel(QString(), 0, 2);
    LblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 700, 2);
    Lbltitulo = &cab.addLabel(QString(), 0, 30);
    Lbltitulo->fullWidth().alignCenter().bold().fontSize(14);
    LblParametros = &cab.addLabel(QString(), 0, 56);
    LblParametros->fullWidth().alignCenter().bold().fontSize(9);
    cab.addHLine(0, 78);
    for (auto [texto, x] : {std::pair{"Código", 0}, {"Cliente", 70}, {"Telefone", 430}, {"Dt Ultima Compra", 580}})
        cab.addLabel(QString::fromUtf8(texto), x, 82).bold().fontSize(12);
    cab.addHLine(0, 106);

    // The group depends on the query's order by COMIS.NOMECOMIS: rows of one representative must
    // be neighbours, or the same name would head several separate groups.
    report::Group& representante = QuickRep1.addGroup(QStringLiteral("NOMECOMIS"));
    report::Band& grupoRep = representante.header(24);
    grupoRep.name = QStringLiteral("QRGroup1");
    grupoRep.frame.top = grupoRep.frame.bottom = true;
    grupoRep.addLabel(QStringLiteral("Representante"), 0, 4).bold().italic().fontSize(9);
    grupoRep.addField(QStringLiteral("NOMECOMIS"), 100, 4, 400).bold().italic().fontSize(9);

    report::Band& det = QuickRep1.detail(*Qr_clientes, 16);
    det.name = QStringLiteral("QRBand7");
    det.font = QFont(QStringLiteral("Arial"), 9);
    det.addField(QStringLiteral("CDCLIE"), 0, 0, 66);
    det.addField(QStringLiteral("NOME"), 70, 0, 356);
    // Printed as an expression because the stored number still has to go through
    // TelefoneComMascara; it reads the row on which Qr_clientes stands at that moment.
    det.addExpression([this] { return TelefoneComMascara(Qr_clientes->fieldByName(QStringLiteral("FONERES")).asString()); }, 430, 0,
                      146);
    det.addField(QStringLiteral("ULTCMP"), 580, 0, 100).format(QStringLiteral("dd/mm/yyyy"));

    report::Band& sumario = QuickRep1.summary(26);
    sumario.name = QStringLiteral("QRBand3");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold().fontSize(14);
    // Asks the query for its count when the summary is printed, so no separate counter has to be
    // kept in step.
    sumario.addExpression([this] { return QString::number(Qr_clientes->recordCount()); }, 260, 4).bold().fontSize(14);
}

// Resets the global only if it still refers to this form, leaving a pointer to another instance
// alone.
TFrm_RelClientesSemComprar::~TFrm_RelClientesSemComprar()
{
    if (Frm_RelClientesSemComprar == this)
        Frm_RelClientesSemComprar = nullptr;
}

// Looks up the names for codes already in the boxes before the user can start typing.
void TFrm_RelClientesSemComprar::FormShow()
{
    DescricoesF2();
    Edt_CdCom->setFocus();
    move(105, 113);
}

// With no main window both of its steps are skipped. Otherwise the auxiliary tables are closed
// before GravaBanco runs, and the base class handles the event last.
void TFrm_RelClientesSemComprar::closeEvent(QCloseEvent* event)
{
    if (Frm_principal) {
        Frm_principal->FechaTabelasAuxiliares();
        Frm_principal->GravaBanco();
    }
    TFiltroRelatorio::closeEvent(event);
}

// Returns true only with Qr_clientes open on at least one row to print. The header labels are
// written before the query is opened, so they may change even when the result is false; no preview
// follows in that case.
bool TFrm_RelClientesSemComprar::MontaConsulta()
{
    // toInt also returns 0 for empty or unreadable text, so the flag is what tells a missing
    // number from a typed 0, which is accepted.
    bool numero = false;
    const int dias = EdtQtde->text().trimmed().toInt(&numero);
    if (!numero || dias < 0) {
        AvisoUsuario(QStringLiteral("Digite a quantidade de dias desejada. "), QStringLiteral("OK"), QStringLiteral("I"));
        EdtQtde->setFocus();
        return false;
    }
    Lbltitulo->setText(QStringLiteral("Relatório com clientes que não compram à mais de ") + QString::number(dias) +
                       QStringLiteral(" dias"));
    // The parentheses are needed because more conditions are added with "and"; without them a
    // client who never bought would pass regardless of those filters. The null test is needed
    // since a comparison with null is not true. The left join keeps clients who have no
    // representative.
    QStringList sql{QStringLiteral("select CLIENTES.CDCLIE, CLIENTES.NOME, CLIENTES.FONERES, CLIENTES.ULTCMP, COMIS.NOMECOMIS\n"
                                   "from CLIENTES left join COMIS on COMIS.CDCOM = CLIENTES.CDCOM\n"
                                   "where CLIENTES.STATUS = 'A' and (CLIENTES.ULTCMP < :UltCmp or CLIENTES.ULTCMP is null)")};
    // Hoje starts as an invalid date, and then the system date counts. With 31 March as today and
    // 30 days, the limit is 1 March: a purchase on 1 March is not listed, one on the day before
    // is.
    const QDate hoje = Hoje.isValid() ? Hoje : QDate::currentDate();
    QVariantMap parametros{{QStringLiteral("UltCmp"), hoje.addDays(-dias)}};
    const struct {
        QLineEdit* edit;
        const char* condicao;
        const char* parametro;
    } filtros[] = {
        {Edt_CdCom, "CLIENTES.CDCOM = :Representante", "Representante"},
        {Edt_bairro, "CLIENTES.BAIRES = :Bairro", "Bairro"},
        {Edt_Cidade, "CLIENTES.CIDRES = :Cidade", "Cidade"},
        {Edt_Estado, "CLIENTES.ESTRES = :Estado", "Estado"},
    };
    // The condition and its value are added in the same pass, so a box left empty leaves neither a
    // placeholder nor a parameter behind. The values are passed as typed text, for numeric codes
    // too.
    for (const auto& f : filtros) {
        if (f.edit->text().isEmpty())
            continue;
        sql << QStringLiteral("and ") + QString::fromLatin1(f.condicao);
        parametros.insert(QString::fromLatin1(f.parametro), f.edit->text());
    }
    // Must stay the last piece, as SQL allows no further conditions after the order by.
    sql << QStringLiteral("order by COMIS.NOMECOMIS");

    // Describes the filters by the names shown beside the boxes, so those labels have to be up to
    // date by now. A chosen representative is not mentioned here; the name appears in the group
    // heading.
    QString linha;
    if (!Edt_bairro->text().isEmpty())
        linha += QStringLiteral("Bairro= ") + LblBairro->text();
    if (!Edt_Cidade->text().isEmpty())
        linha += QStringLiteral(". Cidade= ") + LblCidade->text();
    if (!Edt_Estado->text().isEmpty())
        linha += QStringLiteral(". Estado= ") + LblUf->text();
    LblParametros->setText(linha);

    LblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    // The pieces go over as a list, unjoined, which is why they carry no leading spaces, unlike a
    // text glued together on the spot.
    if (!AbreConsultaRelClientes(*Qr_clientes, sql, parametros, QStringLiteral("Não foram encontrados registros.")))
        return false;
    return true;
}

// The report is bound to Qr_clientes, so it may be previewed only after MontaConsulta has opened
// that query.
void TFrm_RelClientesSemComprar::TFrame11TbListarClick()
{
    if (MontaConsulta())
        protegido([&] { QuickRep1.preview(this); });
}
