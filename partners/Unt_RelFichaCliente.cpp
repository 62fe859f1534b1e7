/*
 * Turns the filter fields of a dialog into one query over the clients and prints its rows in one
 * of two layouts. The constructor builds the controls and both layouts once; listing reopens the
 * shared query, then previews the sheet or exports the text. Before a detail band prints,
 * QRBand7BeforePrint computes the values that need lookups or formatting into valores_, and the
 * band's expressions read them from there, so that handler has to run first. The registration
 * function at the end connects these reports to the client form and to the main menu.
 */
#include "partners/Unt_RelFichaCliente.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/Unt_Rel2FichaCliente.h"
#include "partners/Unt_RelClientesSemComprar.h"
#include "partners/UntClientes.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"
#include "registers/FuncBase.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelFichaCliente* Frm_RelFichaCliente = nullptr;

namespace {

// The text layout's columns: caption, left in tenths of a millimetre from the page's left edge.
struct ColunaTextoFicha {
    // Read with fromLatin1, so a caption with accents written in UTF-8 would come out garbled; the
    // captions here are plain ASCII.
    const char* titulo;
    double esquerda;
};
// The positions must keep rising, because MontaTexto takes a column's width from the start of the
// next one. MontaTexto also refers to the columns by index, so inserting or moving an entry means
// renumbering its list of values.
const ColunaTextoFicha kColunasTextoFicha[] = {
    {"Nome", 0},        {"Endereco", 1100.7}, {"Bairro", 2857.5}, {"Cidade", 3519.0},   {"Estado", 4291.5},
    {"Cep", 4479.4},    {"Tipo", 4680.5},     {"Fantasia", 4807.5}, {"Codigo", 5932.0}, {"CNPJ", 6228.3},
    {"INSCRICAO", 6778.6}, {"CPF", 7371.3},   {"EMAIL", 7964.0},  {"SITE", 9276.3},     {"TELEFONE", 10567.5},
    {"CELULAR", 11287.1},  {"FAX", 12028.0},
};

// Reads the current row, so the query must be open and standing on a client.
QString TextoFichaCliente(Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asString();
}

} // namespace

// Qr_Relatorio is created in the initializer list because both layouts, built at the end of the
// body, dereference it.
TFrm_RelFichaCliente::TFrm_RelFichaCliente(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelFichaCliente"));
    setWindowTitle(QStringLiteral("Ficha de Clientes"));
    resize(665, 340);
    Panel1->setGeometry(0, 69, 665, 271);

    int y = 8;
    // Hands out the current row and moves on by 26 pixels: the state gets y 8, the city 34, the
    // neighbourhood 60, and the ninth call, for the date, gets 216. Reordering the calls therefore
    // reorders the rows on the screen.
    const auto linha = [&y] { const int atual = y; y += 26; return atual; };
    Edt_EstEntr = NovoEdit("Edt_EstEntr", QStringLiteral("Estado .............................."), 8, linha(), 40, 2);
    ForcaMaiusculas(Edt_EstEntr);
    LblUfOutros1 = NovoRotulo("LblUfOutros1", Edt_EstEntr);
    BtnEstOutro1 = NovoBotao("BtnEstOutro1", Edt_EstEntr, TipoCodigoRel::Estado, LblUfOutros1);
    Edt_CidEntr = NovoEdit("Edt_CidEntr", QStringLiteral("Cidade  ............................."), 8, linha(), 60, 9);
    FiltroNumerico(Edt_CidEntr);
    LblCidadeOutros1 = NovoRotulo("LblCidadeOutros1", Edt_CidEntr);
    BtnCidOutro1 = NovoBotao("BtnCidOutro1", Edt_CidEntr, TipoCodigoRel::Cidade, LblCidadeOutros1);
    Edt_baiEntr = NovoEdit("Edt_baiEntr", QStringLiteral("Bairro ..............................."), 8, linha(), 60, 9);
    LblBaiOutros1 = NovoRotulo("LblBaiOutros1", Edt_baiEntr);
    BtnBaiOutro1 = NovoBotao("BtnBaiOutro1", Edt_baiEntr, TipoCodigoRel::Bairro, LblBaiOutros1);
    Edt_CdClie = NovoEdit("Edt_CdClie", QStringLiteral("Cliente .............................."), 8, linha(), 60, 9);
    FiltroNumerico(Edt_CdClie);
    LblCliente1 = NovoRotulo("LblCliente1", Edt_CdClie);
    BtnCliente1 = NovoBotao("BtnCliente1", Edt_CdClie, TipoCodigoRel::Cliente, LblCliente1);
    Edt_CdCom = NovoEdit("Edt_CdCom", QStringLiteral("Representante ................."), 8, linha(), 40, 3);
    LblComissionado1 = NovoRotulo("LblComissionado1", Edt_CdCom);
    BtnComissionado1 = NovoBotao("BtnComissionado1", Edt_CdCom, TipoCodigoRel::Representante, LblComissionado1);
    RestringeAoSair(Edt_CdCom);
    Edt_CdRat = NovoEdit("Edt_CdRat", QStringLiteral("Ramo de atividade .........."), 8, linha(), 40, 3);
    LblRamo = NovoRotulo("LblRamo", Edt_CdRat);
    BtnRamo1 = NovoBotao("BtnRamo1", Edt_CdRat, TipoCodigoRel::Ramo, LblRamo);
    Edt_CdArea1 = NovoEdit("Edt_CdArea1", QStringLiteral("Área de vendas................"), 8, linha(), 40, 3);
    LblArea1 = NovoRotulo("LblArea1", Edt_CdArea1);
    BtnArea1 = NovoBotao("BtnArea1", Edt_CdArea1, TipoCodigoRel::Area, LblArea1);
    Edt_Status = NovoEdit("Edt_Status", QStringLiteral("Status..............................."), 8, linha(), 24, 1);
    ForcaMaiusculas(Edt_Status);
    auto* situacoes = new QLabel(QStringLiteral("Ativos / Inativos"), Panel1);
    situacoes->setGeometry(Edt_Status->x() + 32, Edt_Status->y() + 2, 120, 17);
    const int yData = linha();
    auto* legendaData = new QLabel(QStringLiteral("Cadastrado a partir de ...."), Panel1);
    legendaData->setGeometry(8, yData + 2, 170, 17);
    Data = new QDateEdit(Panel1);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Data->setCalendarPopup(true);
    Data->setGeometry(180, yData, 110, 21);
    Controla(Data);

    RgTxt = new TRadioGroup(QStringLiteral("Gerar arquivo TXT"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgTxt->setObjectName(QStringLiteral("RgTxt"));
    RgTxt->EmLinha();
    RgTxt->setGeometry(330, 190, 150, 44);
    // Starts on "Não", the second caption. MontaConsulta and TFrame11TbListarClick both compare
    // with index 1 to mean the preview, so the order of the captions must not change.
    RgTxt->setItemIndex(1);
    RgOrdem = new TRadioGroup(QStringLiteral("Ordenar por"), {QStringLiteral("Nome"), QStringLiteral("Cep")}, Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->EmLinha();
    RgOrdem->setGeometry(490, 190, 150, 44);
    // Starts on "Nome"; index 1, "Cep", is the value MontaConsulta tests to sort by postal code.
    RgOrdem->setItemIndex(0);

    // The check order of the filled codes.
    AdicionaFiltro({Edt_EstEntr, BtnEstOutro1, LblUfOutros1, QStringLiteral("DescrEst"), QStringLiteral("CdEst"),
                    QStringLiteral("Estado"), false, QStringLiteral("O código do estado não foi encontrado.")});
    // This order differs from the order on the screen: neighbourhood and client come before the
    // city here.
    AdicionaFiltro({Edt_baiEntr, BtnBaiOutro1, LblBaiOutros1, QStringLiteral("Bairro"), QStringLiteral("CodBai"),
                    QStringLiteral("Bairro"), true, QStringLiteral("O código do bairro não foi encontrado.")});
    AdicionaFiltro({Edt_CdClie, BtnCliente1, LblCliente1, QStringLiteral("Nome"), QStringLiteral("Cdclie"),
                    QStringLiteral("Clientes"), true, QStringLiteral("O código do cliente não foi encontrado.")});
    AdicionaFiltro({Edt_CidEntr, BtnCidOutro1, LblCidadeOutros1, QStringLiteral("Cidade"), QStringLiteral("CodCid"),
                    QStringLiteral("Cidade"), true, QStringLiteral("O código da cidade não foi encontrado.")});
    AdicionaFiltro({Edt_CdArea1, BtnArea1, LblArea1, QStringLiteral("DescrArea"), QStringLiteral("CdArea"),
                    QStringLiteral("Area"), false, QStringLiteral("O código da área não foi encontrado.")});
    AdicionaFiltro({Edt_CdCom, BtnComissionado1, LblComissionado1, QStringLiteral("NomeComis"), QStringLiteral("CDCOM"),
                    QStringLiteral("comis"), false, QStringLiteral("O código do representante não foi encontrado.")});
    // The status and the date get no entry in this list; MontaConsulta takes them straight from
    // their controls.
    AdicionaFiltro({Edt_CdRat, BtnRamo1, LblRamo, QStringLiteral("DescrRat"), QStringLiteral("CdRat"),
                    QStringLiteral("Ramo"), false, QStringLiteral("O código do ramo de atividade não foi encontrado.")});

    // The layouts are bound to the Query object while it is still closed. MontaConsulta later
    // reopens that same object, so it must not be replaced by a new one once these two calls have
    // run.
    MontaFicha();
    MontaTexto();
}

TFrm_RelFichaCliente::~TFrm_RelFichaCliente()
{
    // The main form and the data module are each tested before use, so the form can also be
    // destroyed when either global is null.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // These queries belong to the data module and outlive the form, so they are closed here and
    // not deleted.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Estado, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Func,
                         DmQuiroval->Qr_Ramo, DmQuiroval->Qr_Area, DmQuiroval->Qr_ClientesConsultas})
            q->close();
    // The global is cleared only while it still points to this form; if a newer instance has taken
    // its place, that pointer survives.
    if (Frm_RelFichaCliente == this)
        Frm_RelFichaCliente = nullptr;
}

// Puts the date back to today, which means that a preview listed without touching the date holds
// just the clients registered from today on.
void TFrm_RelFichaCliente::FormShow()
{
    DescricoesF2();
    Edt_EstEntr->setFocus();
    Data->setDate(QDate::currentDate());
}

// Collects the SQL line by line and the values by name, then opens the query. User input travels
// as parameters, never inside the SQL text. With state "SP" and city "12" the lines after the
// select are "and CLIENTES.ESTRES = :Estado", "and CLIENTES.CIDRES = :Cidade" and the order,
// besides the date condition when previewing.
bool TFrm_RelFichaCliente::MontaConsulta()
{
    // The condition on the code gives the statement its "where", so each later filter can simply
    // start with "and", even when it is the first one filled. It also leaves out codes of zero or
    // below.
    QStringList sql{SelectRelClientes() + QStringLiteral("where CLIENTES.CDCLIE > 0")};
    QVariantMap parametros;
    // The text file takes every client the other filters allow, whatever their register date.
    if (RgTxt->ItemIndex() == 1) {
        sql << QStringLiteral("and CLIENTES.CADASTRO >= :Data");
        parametros.insert(QStringLiteral("Data"), Data->date());
    }
    // Ties an edit to its condition and to the parameter named in it; the two names must match.
    // The representative's single value stands in three places of its condition, so a client
    // matches when the code is in CDCOM, CDCOM1 or CDCOM2.
    const struct {
        QLineEdit* edit;
        const char* condicao;
        const char* parametro;
    } filtros[] = {
        {Edt_Status, "CLIENTES.STATUS = :Status", "Status"},
        {Edt_EstEntr, "CLIENTES.ESTRES = :Estado", "Estado"},
        {Edt_CidEntr, "CLIENTES.CIDRES = :Cidade", "Cidade"},
        {Edt_baiEntr, "CLIENTES.BAIRES = :Bairro", "Bairro"},
        {Edt_CdClie, "CLIENTES.CDCLIE = :Cliente", "Cliente"},
        {Edt_CdCom, "(CLIENTES.CDCOM = :Representante or CLIENTES.CDCOM1 = :Representante or CLIENTES.CDCOM2 = :Representante)",
         "Representante"},
        {Edt_CdRat, "CLIENTES.CDRAT = :Ramo", "Ramo"},
        {Edt_CdArea1, "CLIENTES.CDAREA = :Area", "Area"},
    };
    for (const auto& f : filtros) {
        // An empty edit adds neither condition nor parameter, so it does not limit the result. The
        // text is not trimmed here: a lone space counts as filled.
        if (f.edit->text().isEmpty())
            continue;
        sql << QStringLiteral("and ") + QString::fromLatin1(f.condicao);
        parametros.insert(QString::fromLatin1(f.parametro), f.edit->text());
    }
    // Has to be the last piece added, since no condition may follow the "order by".
    sql << (RgOrdem->ItemIndex() == 1 ? QStringLiteral("order by CLIENTES.CEPRES") : QStringLiteral("order by CLIENTES.NOME"));
    // On failure the method leaves before the company label is touched, and the caller prints
    // nothing.
    if (!AbreConsultaRelClientes(*Qr_Relatorio, sql, parametros, QStringLiteral("Não foram encontrados clientes com os dados informados.")))
        return false;
    // The label was created empty by MontaFicha and gets its text at each listing; without a main
    // form it stays blank.
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    return true;
}

// The query has to be open before either report runs, because both read their rows from it. The
// same radio index that decided on the date condition picks the output here, so rows and layout
// agree.
void TFrm_RelFichaCliente::TFrame11TbListarClick()
{
    if (!MontaConsulta())
        return;
    protegido([&] {
        if (RgTxt->ItemIndex() == 1)
            QuickRep1.preview(this);
        else
            report::exportTextAs(QuickRep2, this);
    });
}

// Runs once for each detail band of either report. For a client it costs one query for the latest
// movement and up to four lookups of names, even in the text layout, which uses just the postal
// code and the address from the result.
void TFrm_RelFichaCliente::QRBand7BeforePrint()
{
    Query& q = *Qr_Relatorio;
    ValoresFichaCliente v;
    v.documento = DocumentoRelCliente(TextoFichaCliente(q, "TIPO"), TextoFichaCliente(q, "CGC"), TextoFichaCliente(q, "CPF"));
    v.cep = CepRelCliente(TextoFichaCliente(q, "CEPRES"));
    v.endereco = EnderecoFichaCliente(TextoFichaCliente(q, "LOGRADOURO"), TextoFichaCliente(q, "ENDRES"),
                                      TextoFichaCliente(q, "NUMERO"), TextoFichaCliente(q, "COMPLEMENTO"));
    // The representative of the client's latest sale or other movement, in any store.
    Query ultima(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The newest DTVND comes first and one row is taken. There is no second sort key, so among
    // movements of the same date the choice is left to the database.
    ultima.setSql(QStringLiteral("select first 1 CDCOM from CABVENDAS where CDCLIE = :cdclie order by DTVND desc"));
    ultima.setParam(QStringLiteral("cdclie"), q.fieldByName(QStringLiteral("CDCLIE")).asInteger());
    ultima.open();
    // A client without movements leaves the name empty; since v starts fresh, the previous
    // client's name cannot remain.
    if (!ultima.eof())
        v.representanteUltimaVenda = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                                DmQuiroval->DbQuiroval, ultima.field(0).asString());
    QStringList nomes;
    for (const char* c : {"CDCOM", "CDCOM1", "CDCOM2"})
        nomes << BuscaCampo(QStringLiteral("Nomecomis"), QStringLiteral("Cdcom"), QStringLiteral("Comis"), DmQuiroval->DbQuiroval,
                            TextoFichaCliente(q, c))
                     .trimmed();
    // The three places are always joined, also when a name is empty: "ANA" followed by two empty
    // names gives "ANA /  / ". The position thus tells which of the three columns a name came
    // from.
    v.representantesCadastro = nomes.join(QStringLiteral(" / "));
    // Stored in one go at the end, so if a lookup throws, valores_ is not left with a mix of two
    // clients.
    valores_ = v;
}

// Lays out the sheet in fixed positions. The two rows of captions in the header use the same left
// positions as the first two lines of the detail band, so a column has to be moved in both places.
void TFrm_RelFichaCliente::MontaFicha()
{
    QuickRep1.documentTitle = QStringLiteral("Relatório ficha de clientes");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.font = QFont(QStringLiteral("Arial"), 10);

    report::Band& cab = QuickRep1.pageHeader(104);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Relatório ficha de clientes"), 0, 24).fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Data"), 0, 48);
    cab.addSystemData(report::SysKind::Date, 40, 48);
    cab.addLabel(QStringLiteral("Hora"), 0, 62);
    cab.addSystemData(report::SysKind::Time, 40, 62);
    cab.addLabel(QStringLiteral("Página :"), 640, 48);
    cab.addSystemData(report::SysKind::PageNumber, 700, 48);
    cab.addHLine(0, 76);
    // The first element spells out std::pair because the type of the list cannot be deduced from
    // bare braces alone.
    for (auto [texto, x] : {std::pair{"Código", 0}, {"Nome/Razão", 50}, {"CNPJ/CPF", 320}, {"Endereço", 440}})
        cab.addLabel(QString::fromUtf8(texto), x, 78).bold().fontSize(7);
    for (auto [texto, x] : {std::pair{"Bairro", 0}, {"Cidade", 112}, {"Estado", 224}, {"Cep", 256}, {"Insc.Estadual", 312},
                            {"Telefone", 410}, {"Celular", 490}, {"Dt.Cadastro", 570}, {"Dt.Ult Compra", 650}})
        cab.addLabel(QString::fromUtf8(texto), x, 90).bold().fontSize(7);
    cab.addHLine(0, 102);

    // Five text lines start 12 units apart, at 0, 12, 24, 36 and 48; the closing rule at 64 fits
    // in the height of 68.
    report::Band& det = QuickRep1.detail(*Qr_Relatorio, 68);
    det.name = QStringLiteral("QRBand7");
    det.font = QFont(QStringLiteral("Arial"), 7, QFont::Bold);
    det.addField(QStringLiteral("CDCLIE"), 0, 0, 48);
    det.addField(QStringLiteral("NOME"), 50, 0, 268);
    // This and the other expressions on valores_ are evaluated while printing, not now, when the
    // struct is still empty.
    det.addExpression([this] { return valores_.documento; }, 320, 0, 118).named(QStringLiteral("LBlCpf"));
    det.addExpression([this] { return valores_.endereco; }, 440, 0, 300).named(QStringLiteral("LblLogradouro"));
    det.addField(QStringLiteral("NOMEBAIRRO"), 0, 12, 110);
    det.addField(QStringLiteral("NOMECIDADE"), 112, 12, 110);
    det.addField(QStringLiteral("ESTRES"), 224, 12, 30);
    det.addExpression([this] { return valores_.cep; }, 256, 12, 54).named(QStringLiteral("LblCep"));
    det.addField(QStringLiteral("INSCEST"), 312, 12, 96);
    // The phones need no stored value: the mask is applied directly to the field of the current
    // row.
    det.addExpression([this] { return TelefoneComMascara(Qr_Relatorio->fieldByName(QStringLiteral("FONERES")).asString()); },
                      410, 12, 78);
    det.addExpression([this] { return TelefoneComMascara(Qr_Relatorio->fieldByName(QStringLiteral("CELRES")).asString()); },
                      490, 12, 78);
    det.addField(QStringLiteral("CADASTRO"), 570, 12, 78).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("ULTCMP"), 650, 12, 78).format(QStringLiteral("dd/mm/yyyy"));
    det.addLabel(QStringLiteral("E-Mail :"), 0, 24);
    det.addField(QStringLiteral("EMAIL"), 40, 24, 216);
    det.addLabel(QStringLiteral("Site :"), 260, 24);
    det.addField(QStringLiteral("HTTP"), 290, 24, 186);
    det.addLabel(QStringLiteral("Fantasia :"), 480, 24);
    det.addField(QStringLiteral("FANTASIA"), 530, 24, 210);
    det.addLabel(QStringLiteral("Representantes do cadastro :"), 0, 36);
    det.addExpression([this] { return valores_.representantesCadastro; }, 150, 36, 590).named(QStringLiteral("lblvnd1"));
    det.addLabel(QStringLiteral("Representante da última venda :"), 0, 48);
    det.addExpression([this] { return valores_.representanteUltimaVenda; }, 170, 48, 570)
        .named(QStringLiteral("lblrepresentante"));
    det.addHLine(0, 64);
    // Without this handler the expressions above would print empty or outdated values. It ignores
    // both of its arguments.
    det.beforePrint = [this](report::Band&, bool&) { QRBand7BeforePrint(); };

    report::Band& sumario = QuickRep1.summary(26);
    sumario.name = QStringLiteral("QRBand3");
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold().fontSize(14);
    // Counted when the summary prints, because the query is not open yet while the layout is
    // built.
    sumario.addExpression([this] { return QString::number(Qr_Relatorio->recordCount()); }, 260, 4).bold().fontSize(14);
}

// Builds one title line and one detail line from the same table of columns, so captions and values
// share left edge and width and stay aligned in the text file.
void TFrm_RelFichaCliente::MontaTexto()
{
    // The character grid of the text export: report font 10 pt, items in Courier 8 pt placed in
    // millimetres from the page's left edge.
    QuickRep2.documentTitle = QStringLiteral("Ficha de clientes");
    QuickRep2.paper = report::Paper::Letter;
    QuickRep2.units = report::Units::Millimetres;
    // With no margins, the positions of the table count from the page's edge without any shift.
    QuickRep2.margins = {0, 0, 0, 0};
    QuickRep2.font = QFont(QStringLiteral("Arial"), 10);
    const int n = static_cast<int>(std::size(kColunasTextoFicha));
    const auto largura = [n](int i) {
        // Tenths of a millimetre become millimetres: the name gets (1100.7 - 0) / 10 = 110.07 mm,
        // while the last column has no neighbour and gets 60 mm. FAX starts at 1202.8 mm, far
        // beyond a Letter sheet, so this layout suits the text export and not paper.
        return i + 1 < n ? (kColunasTextoFicha[i + 1].esquerda - kColunasTextoFicha[i].esquerda) / 10.0 : 60.0;
    };
    const auto courier = [](report::TextItem& t) -> report::TextItem& { return t.fontFamily(QStringLiteral("Courier New")).fontSize(8); };

    report::Band& titulo = QuickRep2.title(4);
    titulo.name = QStringLiteral("QRBand2");
    for (int i = 0; i < n; ++i)
        courier(titulo.addLabel(QString::fromLatin1(kColunasTextoFicha[i].titulo), kColunasTextoFicha[i].esquerda / 10.0, 0, largura(i)));

    report::Band& det = QuickRep2.detail(*Qr_Relatorio, 4);
    det.name = QStringLiteral("QRBand7");
    // Returns a function that looks the field up on the row being printed. It keeps the bare
    // pointer to the name, so callers must pass string literals or other text that outlives the
    // report.
    const auto campo = [this](const char* nome) {
        return [this, nome] { return Qr_Relatorio->fieldByName(QString::fromLatin1(nome)).asString(); };
    };
    const auto telefone = [this](const char* nome) {
        return [this, nome] { return TelefoneComMascara(Qr_Relatorio->fieldByName(QString::fromLatin1(nome)).asString()); };
    };
    // In the order the layout writes them.
    const std::pair<int, std::function<QString()>> valores[] = {
        {0, campo("NOME")},
        {3, campo("NOMECIDADE")},
        {2, campo("NOMEBAIRRO")},
        {4, campo("ESTRES")},
        {5, [this] { return valores_.cep; }},
        {1, [this] { return valores_.endereco; }},
        {6, campo("TIPO")},
        {7, campo("FANTASIA")},
        {8, campo("CDCLIE")},
        {9, campo("CGC")},
        {10, campo("INSCEST")},
        {11, campo("CPF")},
        {12, campo("EMAIL")},
        {13, campo("HTTP")},
        {14, telefone("FONERES")},
        {15, telefone("CELRES")},
        {16, telefone("FAXRES")},
    };
    // The index chooses the place on the line, independent of the order of writing: the city,
    // column 3, is added before the neighbourhood, column 2.
    for (const auto& [coluna, valor] : valores) {
        // The CEP grows with its text; every other value keeps the width up to the next column.
        const double w = coluna == 5 ? 0 : largura(coluna);
        courier(det.addExpression(valor, kColunasTextoFicha[coluna].esquerda / 10.0, 0, w))
            .named(QString::fromLatin1(kColunasTextoFicha[coluna].titulo));
    }
    // Needed here for the postal code and the address; the other values come straight from the
    // query.
    det.beforePrint = [this](report::Band&, bool&) { QRBand7BeforePrint(); };
}

// Installs the functions that open the reports, so it must run before the client form or the menu
// calls them.
void RegistraRelatoriosFichaCliente()
{
    TFrm_clientes::AbreFichaClientes = [](const QString& rotulo) {
        // Created without a parent and handed to ui::modal; the form's destructor resets the
        // global.
        Frm_RelFichaCliente = new TFrm_RelFichaCliente;
        Frm_RelFichaCliente->TFrame11->Label1->setText(rotulo);
        ui::modal(Frm_RelFichaCliente);
    };
    TFrm_clientes::AbreListaClientes = [](const QString& rotulo) {
        Frm_Rel2FichaCliente = new TFrm_Rel2FichaCliente;
        Frm_Rel2FichaCliente->TFrame11->Label1->setText(rotulo);
        ui::modal(Frm_Rel2FichaCliente);
    };
    RegistraEntradaMenu(QStringLiteral("RelClientesSemComprar"), [](TFrm_principal&) {
        Frm_RelClientesSemComprar = new TFrm_RelClientesSemComprar;
        // Works on a copy of the label's font, so the family and style stay and just the size
        // changes.
        QFont fonte = Frm_RelClientesSemComprar->TFrame11->Label1->font();
        fonte.setPointSize(10);
        Frm_RelClientesSemComprar->TFrame11->Label1->setFont(fonte);
        Frm_RelClientesSemComprar->TFrame11->Label1->setText(QStringLiteral("Clientes sem comprar à "));
        ui::modal(Frm_RelClientesSemComprar);
    });
}
