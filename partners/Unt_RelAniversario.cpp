/*
 * Lists the clients with a birthday in a chosen window of days and months and previews them as a
 * printed report. The constructor creates the entry rows, hands each code box with its lookup to
 * the base form and lays out the report bands, which then wait for data. A listing request runs
 * Monta, which checks the boxes, puts the SQL together, binds its values and opens Qr_Relatorio;
 * the preview follows only if that succeeded. The detail band is tied to the same query, so its
 * callback reads the row being printed, while the company name and the record count are stored by
 * Monta beforehand.
 */
#include "partners/Unt_RelAniversario.h"
#include "core/ClientesRepresentante.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/RelatoriosClientes.h"
#include "db/BrLocale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCloseEvent>

TFrm_RelAniversario* Frm_RelAniversario = nullptr;

// DmQuiroval must exist before the form is built, because the report query is created on its
// database. The order of the blocks matters too: labels and buttons are placed from their edit,
// and the filters take all three, so each pointer has to be set before the block that uses it.
TFrm_RelAniversario::TFrm_RelAniversario(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelAniversario"));
    setWindowTitle(QStringLiteral("Aniversariantes"));
    resize(665, 290);
    TFrame11->Label1->setText(QStringLiteral("Aniversariantes "));
    Panel1->setGeometry(0, 69, 665, 221);
    // Page Down lists at once, without the code check.
    teclas_ = Teclas::ListaSemConferir;

    // Counts the rows already placed. The edit lambda raises it after use, so the first box sits
    // at y = 8, the second at 36 and the seventh at 8 + 28 * 6 = 176, inside the panel's height of
    // 221. Calling edit in another order moves the boxes on screen.
    int linha = 0;
    const auto edit = [&](const char* nome, const char* legenda, int tamanho) {
        return NovoEdit(nome, QString::fromUtf8(legenda), 8, 8 + 28 * linha++, 60, tamanho);
    };
    Edt_EstEntr = edit("Edt_EstEntr", "Estado ..............................", 2);
    Edt_CidEntr = edit("Edt_CidEntr", "Cidade  .............................", 0);
    Edt_baiEntr = edit("Edt_baiEntr", "Bairro ...............................", 0);
    Edt_CdClie = edit("Edt_CdClie", "Cliente ..............................", 0);
    Edt_CdCom = edit("Edt_CdCom", "Representante .................", 3);
    RestringeAoSair(Edt_CdCom);
    Datai = edit("Datai", "Dia/Mês inicial..................", 0);
    Dataf = edit("Dataf", "Dia/Mês final....................", 0);
    ForcaMaiusculas(Edt_EstEntr);
    // Monta converts these three codes with toLongLong, which gives 0 for text that is not a
    // number, so letters have to be kept out while typing.
    for (QLineEdit* e : {Edt_CidEntr, Edt_baiEntr, Edt_CdClie})
        AceitaSoNumeros(e);
    // The mask keeps the slash in the text, so 5 March is typed as 05/03 and an untouched box
    // reads as a lone slash instead of empty text.
    for (QLineEdit* e : {Datai, Dataf})
        e->setInputMask(QStringLiteral("99/99;_"));

    LblUfOutros1 = NovoRotulo("LblUfOutros1", Edt_EstEntr);
    LblCidadeOutros1 = NovoRotulo("LblCidadeOutros1", Edt_CidEntr);
    LblBaiOutros1 = NovoRotulo("LblBaiOutros1", Edt_baiEntr);
    LblCliente1 = NovoRotulo("LblCliente1", Edt_CdClie);
    LblComissionado1 = NovoRotulo("LblComissionado1", Edt_CdCom);
    BtnEstOutro1 = NovoBotao("BtnEstOutro1", Edt_EstEntr, TipoCodigoRel::Estado, LblUfOutros1);
    BtnCidOutro1 = NovoBotao("BtnCidOutro1", Edt_CidEntr, TipoCodigoRel::Cidade, LblCidadeOutros1);
    BtnBaiOutro1 = NovoBotao("BtnBaiOutro1", Edt_baiEntr, TipoCodigoRel::Bairro, LblBaiOutros1);
    // This button supplies its own search instead of a plain TipoCodigoRel: it takes the
    // ClienteAtivo lookup and replaces the SQL and the field list. Both name the same seven
    // columns, so a change to one has to be made in the other.
    BtnCliente1 = NovoBotao("BtnCliente1", Edt_CdClie, [] {
        // Only active clients are offered.
        BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::ClienteAtivo);
        b.sql = QStringLiteral("select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes where status='A' ");
        b.campos = QStringLiteral("cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES");
        return b;
    }, LblCliente1);
    // Keeps the standard representative lookup and changes just the heading of its first column;
    // first() needs that list to have at least one column.
    BtnComissionado1 = NovoBotao("BtnComissionado1", Edt_CdCom, [] {
        BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Representante);
        b.colunas.first().titulo = QStringLiteral("Código");
        return b;
    }, LblComissionado1);

    // The check's order: state, district, client, city, representative.
    const auto filtro = [this](QLineEdit* e, QPushButton* b, QLabel* r, const char* campo, const char* chave,
                               const char* tabela, bool numerico, const char* mensagem) {
        // Field and table names are plain ASCII and pass as Latin-1, but the messages hold
        // accented letters and must be decoded as UTF-8.
        AdicionaFiltro({e, b, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela), numerico,
                        QString::fromUtf8(mensagem)});
    };
    // The true or false must agree with the numerico column of the table in Monta: state and
    // representative codes are text, the other three are integers.
    filtro(Edt_EstEntr, BtnEstOutro1, LblUfOutros1, "DescrEst", "CdEst", "Estado", false, "O código do estado não foi encontrado.");
    filtro(Edt_baiEntr, BtnBaiOutro1, LblBaiOutros1, "Bairro", "CodBai", "Bairro", true, "O código do bairro não foi encontrado.");
    filtro(Edt_CdClie, BtnCliente1, LblCliente1, "Nome", "Cdclie", "Clientes", true, "O código do cliente não foi encontrado.");
    filtro(Edt_CidEntr, BtnCidOutro1, LblCidadeOutros1, "Cidade", "CodCid", "Cidade", true, "O código da cidade não foi encontrado.");
    filtro(Edt_CdCom, BtnComissionado1, LblComissionado1, "NomeComis", "CDCOM", "comis", false,
           "O código do representante não foi encontrado.");
    // Leaving a code edit shows the name of its code (or says it was not found); the boxes of days check nothing.
    conferidos_ = {Edt_EstEntr, Edt_CidEntr, Edt_baiEntr, Edt_CdClie, Edt_CdCom};
    MontaRelatorio();
}

// The global is cleared only when it points to this very form, so destroying one instance leaves a
// pointer to another one intact.
TFrm_RelAniversario::~TFrm_RelAniversario()
{
    if (Frm_RelAniversario == this)
        Frm_RelAniversario = nullptr;
}

// The focus is set after the base class has run, so the state box is the last one to receive it
// here.
void TFrm_RelAniversario::FormShow()
{
    move(105, 113);
    TFiltroRelatorio::FormShow();
    Edt_EstEntr->setFocus();
}

// The main window may be absent, and then its cleanup is skipped. DmQuiroval is used without such
// a test, so it has to outlive this form.
void TFrm_RelAniversario::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    // These lookup queries belong to DmQuiroval and live on after the window, so destroying the
    // form would not close them.
    for (Query* q : {DmQuiroval->Qr_Estado, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Func,
                     DmQuiroval->Qr_ClientesConsultas})
        q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Called once, from the constructor, before there is any data. Labels whose text depends on a row
// or on the listing are created empty and their addresses kept; QuickRep1 holds the labels, so
// those pointers are good only as long as its bands stay in place.
void TFrm_RelAniversario::MontaRelatorio()
{
    QuickRep1.documentTitle = QString::fromUtf8("Relatório de aniversariantes");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.margins = {10, 10, 10, 10};

    report::Band& cab = QuickRep1.pageHeader(92);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QString::fromUtf8("Relatório de aniversariantes"), 0, 26).fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QString::fromUtf8("Página :"), 650, 4);
    cab.addSystemData(report::SysKind::PageNumber, 738, 4).alignRight();
    cab.addHLine(0, 50);
    // Each x repeats the x of its value in the detail band, and the two heights stand for the two
    // printed lines: y = 54 heads the values at y = 0, y = 70 those at y = 14. Move a heading and
    // its value together. The first entry is spelled as a tuple so that the list's type can be
    // deduced.
    for (auto [texto, x, y] : {std::tuple{"Código", 0, 54}, {"Nome/Razão", 60, 54}, {"CPF", 340, 54}, {"Endereço", 450, 54},
                               {"Bairro", 0, 70}, {"Cidade", 130, 70}, {"Estado", 260, 70}, {"Cep", 312, 70},
                               {"Telefone", 380, 70}, {"Celular", 490, 70}, {"Dt.Aniversário", 600, 70}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold();
    cab.addHLine(0, 88);

    report::Band& det = QuickRep1.detail(*Qr_Relatorio, 46);
    det.name = QStringLiteral("QRBand7");
    // The band first receives its own copy of the report's font; the size and weight set next then
    // change this band and leave the report's font as it was.
    det.font = QuickRep1.font;
    det.font->setPointSizeF(7);
    det.font->setBold(true);
    det.addField(QStringLiteral("CDCLIE"), 0, 0, 55);
    det.addField(QStringLiteral("NOME"), 60, 0, 275).fontSize(6);
    LBlCpf = &det.addLabel(QString(), 340, 0, 105);
    LblLogradouro = &det.addLabel(QString(), 450, 0, 290);
    det.addField(QStringLiteral("BAIRRO"), 0, 14, 125);
    det.addField(QStringLiteral("CIDADE"), 130, 14, 125);
    det.addField(QStringLiteral("ESTRES"), 260, 14, 35);
    // Past the "Estado" caption, which is wider than its two letters.
    LblCep = &det.addLabel(QString(), 312, 14, 64);
    det.addField(QStringLiteral("FONERES"), 380, 14, 105);
    det.addField(QStringLiteral("CELRES"), 490, 14, 105);
    det.addField(QStringLiteral("NASCIMENTO"), 600, 14, 80).format(QStringLiteral("dd/mm/yyyy"));
    det.addLabel(QStringLiteral("E-Mail :"), 0, 28);
    det.addField(QStringLiteral("EMAIL"), 50, 28, 400).fontSize(6);
    det.addHLine(0, 42);
    // Fills the labels that no single field can supply, before the row is printed; both callback
    // arguments are left untouched.
    det.beforePrint = [this](report::Band&, bool&) { QRBand7BeforePrint(); };

    report::Band& sum = QuickRep1.summary(30);
    sum.name = QStringLiteral("QRBand3");
    sum.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 6).bold().fontSize(14);
    LblQuantidade = &sum.addLabel(QString(), 300, 6);
    LblQuantidade->bold().fontSize(14);
    // The count is read when the summary is printed, not when the layout is built, so each preview
    // shows the number stored by the latest successful Monta.
    sum.beforePrint = [this](report::Band&, bool&) { LblQuantidade->setText(QString::number(quantidade_)); };
}

// Relies on Qr_Relatorio standing on the row being printed. A TIPO of F prints the CPF column;
// every other value, an empty one included, prints CGC through FormataCnpj.
void TFrm_RelAniversario::QRBand7BeforePrint()
{
    Query& q = *Qr_Relatorio;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    LBlCpf->setText(texto("TIPO") != QLatin1String("F") ? FormataCnpj(texto("CGC")) : FormataCpf(texto("CPF")));
    LblCep->setText(FormataCep(texto("CEPRES")));
    // Trimming removes padding around the parts, and the separators are then put in by hand: "Rua
    // ", "das Flores", "12" and "ap 3" give "Rua  das Flores  Nº 12 ap 3".
    LblLogradouro->setText(texto("LOGRADOURO").trimmed() + QStringLiteral("  ") + texto("ENDRES").trimmed()
                           + QString::fromUtf8("  Nº ") + texto("NUMERO") + QLatin1Char(' ') + texto("COMPLEMENTO").trimmed());
}

// Works in a fixed order: check the boxes, collect the SQL pieces, set the text, bind the values,
// open. A failed day window ends it before DescricoesF2 looks up any code.
bool TFrm_RelAniversario::Monta()
{
    // Both boxes are checked before anything reaches the database.
    DiaMes de, ate;
    if (!LeJanelaDiaMes(Datai, Dataf, de, ate) || !DescricoesF2())
        return false;
    Query& q = *Qr_Relatorio;
    // The query may still be open from the previous listing, so it is closed before its text is
    // replaced.
    q.close();
    // From 10/03 to 20/04 the days must lie in 10 to 20 and the months in 3 to 4, so 15/04 is
    // listed and 25/03 is not. A client without a birth date fails both tests, as extract gives
    // null. The left joins keep clients whose district, city or state has no match.
    QStringList sql{
        QStringLiteral("select CLIENTES.*, BAIRRO.BAIRRO, CIDADE.CIDADE, ESTADO.DESCREST from CLIENTES"),
        QStringLiteral(" left join BAIRRO on CLIENTES.BAIRES = BAIRRO.CODBAI"),
        QStringLiteral(" left join CIDADE on CLIENTES.CIDRES = CIDADE.CODCID"),
        QStringLiteral(" left join ESTADO on CLIENTES.ESTRES = ESTADO.CDEST"),
        QStringLiteral(" where extract(day from CLIENTES.NASCIMENTO) between :dia1 and :dia2"),
        QStringLiteral(" and extract(month from CLIENTES.NASCIMENTO) between :mes1 and :mes2"),
    };
    // Ties a box to its condition and to the parameter named in it. The table is walked twice,
    // once for the SQL text and once for the values, and both loops must use the same test for an
    // empty box, or a placeholder and its value would no longer pair up.
    struct Filtro {
        QLineEdit* edit;
        const char* condicao;
        const char* parametro;
        bool numerico;
    };
    const Filtro filtros[] = {
        {Edt_EstEntr, " and CLIENTES.ESTRES = :Estado", "Estado", false},
        {Edt_CidEntr, " and CLIENTES.CIDRES = :Cidade", "Cidade", true},
        {Edt_baiEntr, " and CLIENTES.BAIRES = :Bairro", "Bairro", true},
        {Edt_CdClie, " and CLIENTES.CDCLIE = :Cliente", "Cliente", true},
        {Edt_CdCom, " and CLIENTES.CDCOM = :Representante", "Representante", false},
    };
    for (const Filtro& f : filtros)
        if (!f.edit->text().trimmed().isEmpty())
            sql << QString::fromLatin1(f.condicao);
    sql << QStringLiteral(" order by extract(month from CLIENTES.NASCIMENTO), extract(day from CLIENTES.NASCIMENTO),"
                          " CLIENTES.NOME");
    // Receives the name and value pairs that go with the client restriction. They are bound
    // further down, once setSql has given the query its text; a false result ends the listing
    // before that.
    QVariantMap restricao;
    if (!RestringeLinhasClientes(sql, restricao))
        return false;
    // The pieces are joined with nothing between them, which is why each added one starts with a
    // space.
    q.setSql(sql.join(QString()));
    for (auto it = restricao.cbegin(); it != restricao.cend(); ++it)
        q.setParam(it.key(), it.value());
    // For 05/03 to 20/04 this binds days 5 and 20 and months 3 and 4.
    q.setParam(QStringLiteral("dia1"), de.dia);
    q.setParam(QStringLiteral("dia2"), ate.dia);
    q.setParam(QStringLiteral("mes1"), de.mes);
    q.setParam(QStringLiteral("mes2"), ate.mes);
    for (const Filtro& f : filtros) {
        if (f.edit->text().trimmed().isEmpty())
            continue;
        const QString nome = QString::fromLatin1(f.parametro);
        // Integer codes are bound as numbers, so 0012 is searched as 12, while a text code keeps
        // its leading zeros.
        if (f.numerico)
            q.setParam(nome, f.edit->text().trimmed().toLongLong());
        else
            q.setParam(nome, f.edit->text().trimmed());
    }
    q.open();
    // Being at the end right after opening means that no row matched.
    if (q.eof()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados clientes com os dados informados."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    // The count is stored for the summary band, and first() then makes sure that the preview
    // starts on the first row.
    quantidade_ = q.recordCount();
    q.first();
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    return true;
}

// The query and the preview both run inside protegido, so an error in either is handled in the
// same place.
void TFrm_RelAniversario::TFrame11TbListarClick()
{
    protegido([&] {
        if (Monta())
            QuickRep1.preview(this);
    });
}
