/*
 * Asks for seven ranges of codes and exports the matching active clients as text. The constructor
 * creates the fourteen edits, registers their lookups and lays out the report once, before any
 * query is open. Listing then runs MontaConsulta, which turns the filled ranges into SQL and opens
 * Qr_Relatorio, and exports QuickRep1 only if that returns true. While the report runs, the detail
 * band's beforePrint fills three member strings for the current row, and the column expressions
 * read those members or the query's fields.
 */
#include "partners/Unt_Rel2FichaCliente.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"
#include "registers/FuncBase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TFrm_Rel2FichaCliente* Frm_Rel2FichaCliente = nullptr;

namespace {

// The list's columns: caption, value and left in tenths of a millimetre from the page's left edge
// (the 2 mm margin included).
struct ColunaTextoLista {
    // Converted with fromLatin1 in MontaTexto, so captions are kept to plain ASCII; an accented
    // letter stored as UTF-8 would come out as two characters.
    const char* titulo;
    const char* campo;   // a field of the query, or one of the computed values
    double esquerda;
};
// LBlCpf, LblIdent and LblEnd are not fields: MontaTexto recognises them by exact spelling, and a
// name it does not recognise goes to fieldByName. The first entry also fixes where the summary's
// "Registros :" label starts.
const ColunaTextoLista kColunasTextoLista[] = {
    {"Codigo", "CDCLIE", 38.7},        {"Nome/Razao", "NOME", 244.1},       {"CNPJ/CPF", "LBlCpf", 1374.0},
    {"Inscr/Ident", "LblIdent", 2012.2}, {"Endereco", "LblEnd", 2435.5},   {"Bairro", "NOMEBAIRRO", 4203.5},
    {"Cidade", "NOMECIDADE", 4869.7},  {"Estado", "ESTRES", 5430.0},       {"Cep", "CEPRES", 5616.7},
    {"Fantasia", "FANTASIA", 5828.4},  {"Telefone", "FONERES", 7633.8},    {"Celular", "CELRES", 8022.9},
    {"Fax", "FAXRES", 8415.1},         {"F/J", "TIPO", 8760.6},            {"Sexo", "SEXO", 9109.2},
    {"Nascimento", "NASCIMENTO", 9258.6}, {"Email", "EMAIL", 9607.3},
};
// Used both as a page margin and as the amount taken off each column's left position. The two uses
// must stay equal for the positions in the table to hold on the page.
constexpr double kMargemListaClientes = 2.0;   // millimetres

} // namespace

// The query object is the window's own, but it runs on the data module's database and transaction,
// so DmQuiroval must exist before the window is created.
TFrm_Rel2FichaCliente::TFrm_Rel2FichaCliente(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_Rel2FichaCliente"));
    setWindowTitle(QStringLiteral("Todos os clientes"));
    // No close box: the bar's "Sair" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    teclas_ = Teclas::SoEnter;
    // Fourteen rows of 24 pixels plus 16 of padding make a panel 352 pixels high; with the 69
    // above it the window is 421. Another range needs two more rows in both this line and the
    // next.
    resize(665, 69 + 14 * 24 + 16);
    Panel1->setGeometry(0, 69, 665, 14 * 24 + 16);

    int y = 8;
    struct Par {
        const char* inicial;
        const char* final_;
        const char* legendaInicial;
        const char* legendaFinal;
        const char* rotuloInicial;
        const char* rotuloFinal;
        TipoCodigoRel tipo;
        int largura;
        int tamanho;
        bool numerico;
    };
    // This table, edits and rotulos are read with the same index, so their rows must stay in the
    // same order.
    const Par pares[] = {
        {"Edt_EstEntr", "Edt_EstCob", "Estado Inicial ...............", "Estado Final .................", "LblUfOutros1",
         "LblUfOutros2", TipoCodigoRel::Estado, 40, 2, false},
        {"Edt_CidEntr", "Edt_CidCob", "Cidade Inicial ...............", "Cidade Final .................", "LblCidadeOutros1",
         "LblCidadeOutros2", TipoCodigoRel::Cidade, 60, 9, true},
        {"Edt_baiEntr", "Edt_BaiCob", "Bairro Inicial ................", "Bairro Final.. ................", "LblBaiOutros1",
         "LblBaiOutros2", TipoCodigoRel::Bairro, 60, 9, true},
        {"Edt_CdClie", "Edt_Cdclie2", "Cliente Inicial ...............", "Cliente Final .................", "LblCliente1",
         "LblCliente2", TipoCodigoRel::ClienteAtivo, 60, 9, true},
        {"Edt_CdCom", "Edt_CdCom2", "Representante Inicial ...", "Representante Final .....", "LblComissionado1",
         "LblComissionado2", TipoCodigoRel::Representante, 40, 3, false},
        {"Edt_CdRat", "Edt_CdRat2", "Ramo Atividade Inicial .", "Ramo Atividade Final ...", "LblRamo", "LblRamo2",
         TipoCodigoRel::Ramo, 40, 3, false},
        {"Edt_CdArea1", "Edt_CdArea2", "Área Inicial .................", "Área Final ...................", "LblArea1",
         "LblArea2", TipoCodigoRel::Area, 40, 3, false},
    };
    // Holds the addresses of the members, because the edits do not exist yet; the loop stores each
    // new edit through them.
    QLineEdit** edits[][2] = {{&Edt_EstEntr, &Edt_EstCob}, {&Edt_CidEntr, &Edt_CidCob}, {&Edt_baiEntr, &Edt_BaiCob},
                              {&Edt_CdClie, &Edt_Cdclie2}, {&Edt_CdCom, &Edt_CdCom2},   {&Edt_CdRat, &Edt_CdRat2},
                              {&Edt_CdArea1, &Edt_CdArea2}};
    QLabel** rotulos[][2] = {{&LblUfOutros1, &LblUfOutros2}, {&LblCidadeOutros1, &LblCidadeOutros2},
                             {&LblBaiOutros1, &LblBaiOutros2}, {&LblCliente1, &LblCliente2},
                             {&LblComissionado1, &LblComissionado2}, {&LblRamo, &LblRamo2}, {&LblArea1, &LblArea2}};
    // The 7 must match the row count of all three tables. Side 0 is the initial code and side 1
    // the final one, each on its own row: the final representative (i = 4, lado = 1) is the tenth
    // edit and lands at y = 8 + 9 * 24 = 224.
    for (int i = 0; i < 7; ++i) {
        const Par& p = pares[i];
        for (int lado = 0; lado < 2; ++lado) {
            QLineEdit* e = NovoEdit(lado ? p.final_ : p.inicial, QString::fromUtf8(lado ? p.legendaFinal : p.legendaInicial), 8, y,
                                    p.largura, p.tamanho);
            y += 24;
            // Only the client codes get this filter here. City and district codes are also
            // numeric, and MontaConsulta checks their digits before using them.
            if (p.tipo == TipoCodigoRel::ClienteAtivo)
                FiltroNumerico(e);
            // The label is created before the button because NovoBotao takes it as an argument.
            QLabel* r = NovoRotulo(lado ? p.rotuloFinal : p.rotuloInicial, e);
            NovoBotao(lado ? "BtnFinal" : "BtnInicial", e, p.tipo, r);
            *edits[i][lado] = e;
            *rotulos[i][lado] = r;
        }
    }
    // A user tied to a representative names that one at both ends.
    RestringeAoSair(Edt_CdCom);
    RestringeAoSair(Edt_CdCom2);

    // The check order of the fourteen codes; each final code is looked up on its own.
    const auto filtro = [this](QLineEdit* e, QLabel* r, const char* campo, const char* chave, const char* tabela, bool numerico,
                               const char* mensagem) {
        AdicionaFiltro({e, nullptr, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                        numerico, QString::fromUtf8(mensagem)});
    };
    // From here on the members are used directly, so these calls must stay after the loop that
    // assigns them.
    filtro(Edt_EstEntr, LblUfOutros1, "DescrEst", "CdEst", "Estado", false, "O código do estado não foi encontrado.");
    filtro(Edt_EstCob, LblUfOutros2, "DescrEst", "CdEst", "Estado", false, "A sigla do estado não foi encontrada.");
    filtro(Edt_baiEntr, LblBaiOutros1, "Bairro", "CodBai", "Bairro", true, "O código do bairro não foi encontrado.");
    filtro(Edt_BaiCob, LblBaiOutros2, "Bairro", "CodBai", "Bairro", true, "o código do bairro não foi encontrado.");
    filtro(Edt_CdClie, LblCliente1, "Nome", "CdClie", "Clientes", true, "O código do cliente não foi encontrado.");
    filtro(Edt_Cdclie2, LblCliente2, "Nome", "CdClie", "Clientes", true, "O código do cliente não foi encontrado.");
    filtro(Edt_CidEntr, LblCidadeOutros1, "Cidade", "CodCid", "Cidade", true, "O código da cidade não foi encontrado.");
    filtro(Edt_CidCob, LblCidadeOutros2, "Cidade", "CodCid", "Cidade", true, "O código da cidade não foi encontrado.");
    filtro(Edt_CdArea1, LblArea1, "DescrArea", "CdArea", "Area", false, "O código da área não foi encontrado.");
    filtro(Edt_CdArea2, LblArea2, "DescrArea", "CdArea", "Area", false, "O código da área não foi encontrado.");
    filtro(Edt_CdCom, LblComissionado1, "Nome", "CDCOM", "Comis", false, "O código do representante não foi encontrado.");
    filtro(Edt_CdCom2, LblComissionado2, "Nome", "CDCOM", "Comis", false, "O código do representante não foi encontrado.");
    filtro(Edt_CdRat, LblRamo, "DescrRat", "CdRat", "Ramo", false, "O código do ramo de atividade não foi encontrado.");
    filtro(Edt_CdRat2, LblRamo2, "DescrRat", "CdRat", "Ramo", false, "O código do ramo de atividade não foi encontrado.");

    // The query is still closed here. That works because the layout's expressions are lambdas that
    // read it when the report runs, not when they are added.
    MontaTexto();
}

TFrm_Rel2FichaCliente::~TFrm_Rel2FichaCliente()
{
    // These lookup queries belong to the data module and outlive the window, so they are closed by
    // hand. The test covers a data module that is already gone.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Estado, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Func,
                         DmQuiroval->Qr_Ramo, DmQuiroval->Qr_Area})
            q->close();
    if (Frm_Rel2FichaCliente == this)
        Frm_Rel2FichaCliente = nullptr;
}

void TFrm_Rel2FichaCliente::FormShow()
{
    DescricoesF2();
    Edt_EstEntr->setFocus();
}

// Returns false in two cases, a numeric code with something other than digits and a query that
// AbreConsultaRelClientes did not accept; the caller must not export then.
bool TFrm_Rel2FichaCliente::MontaConsulta()
{
    // The status condition is always present, so each range can simply be added with "and". The
    // "where" is joined straight onto the select text, which therefore has to end in white space.
    QStringList sql{SelectRelClientes() + QStringLiteral("where CLIENTES.STATUS = 'A'")};
    QVariantMap parametros;
    // The nome value is the prefix of the parameter names, so it must differ in every row or one
    // range would overwrite another's values.
    const struct {
        QLineEdit* inicial;
        QLineEdit* final_;
        const char* coluna;
        const char* nome;
        bool numerico;
    } pares[] = {
        {Edt_EstEntr, Edt_EstCob, "ESTRES", "Estado", false},       {Edt_CidEntr, Edt_CidCob, "CIDRES", "Cidade", true},
        {Edt_baiEntr, Edt_BaiCob, "BAIRES", "Bairro", true},        {Edt_CdClie, Edt_Cdclie2, "CDCLIE", "Cliente", true},
        {Edt_CdCom, Edt_CdCom2, "CDCOM", "Representante", false}, {Edt_CdRat, Edt_CdRat2, "CDRAT", "Ramo", false},
        {Edt_CdArea1, Edt_CdArea2, "CDAREA", "Area", false},
    };
    // City 10 to 20 adds "and CLIENTES.CIDRES between :CidadeInicial and :CidadeFinal" with 10 and
    // 20 as parameters. City 10 alone adds "and CLIENTES.CIDRES = :CidadeInicial". Only fixed
    // names go into the SQL text; what the user typed travels as parameters.
    for (const auto& p : pares) {
        const QString inicial = p.inicial->text().trimmed();
        const QString final_ = p.final_->text().trimmed();
        // A final code without an initial one selects nothing of its own.
        if (inicial.isEmpty())
            continue;
        const QString coluna = QStringLiteral("CLIENTES.") + QString::fromLatin1(p.coluna);
        const QString nome = QString::fromLatin1(p.nome);
        // Number columns compare by value, text columns by text.
        const auto valor = [&p](const QString& t) -> QVariant { return p.numerico ? QVariant(t.toLongLong()) : QVariant(t); };
        // toLongLong gives 0 for text it cannot convert, so "12a" would quietly search for code 0
        // without this test. An empty final code passes, since all_of is true for an empty range.
        if (p.numerico && (!std::all_of(inicial.cbegin(), inicial.cend(), [](QChar c) { return c.isDigit(); }) ||
                           !std::all_of(final_.cbegin(), final_.cend(), [](QChar c) { return c.isDigit(); }))) {
            AvisoUsuario(QStringLiteral("Digite somente números nos códigos."), QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
        // Both ends are included. A range typed backwards, such as 20 to 10, matches no row,
        // because "between" does not swap its limits.
        if (!final_.isEmpty()) {
            sql << QStringLiteral("and %1 between :%2Inicial and :%2Final").arg(coluna, nome);
            parametros.insert(nome + QStringLiteral("Inicial"), valor(inicial));
            parametros.insert(nome + QStringLiteral("Final"), valor(final_));
        } else {
            sql << QStringLiteral("and %1 = :%2Inicial").arg(coluna, nome);
            parametros.insert(nome + QStringLiteral("Inicial"), valor(inicial));
        }
    }
    sql << QStringLiteral("order by CLIENTES.NOME");
    if (!AbreConsultaRelClientes(*Qr_Relatorio, sql, parametros, QStringLiteral("Não foram encontrados clientes com os dados informados.")))
        return false;
    return true;
}

void TFrm_Rel2FichaCliente::TFrame11TbListarClick()
{
    // The query must be open before the export reads it. On false the user has already been told
    // why, so nothing more is shown.
    if (MontaConsulta())
        protegido([&] { report::exportTextAs(QuickRep1, this); });
}

void TFrm_Rel2FichaCliente::MontaTexto()
{
    QuickRep1.documentTitle = QStringLiteral("Todos os clientes");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Landscape;
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.margins = {0, 0, kMargemListaClientes, 0};
    QuickRep1.font = QFont(QStringLiteral("Arial"), 10);
    QuickRep1.zoom = 85;
    // Returns the same item it was given, which lets the detail loop chain named() after it.
    const auto fonte = [](report::TextItem& t) -> report::TextItem& { return t.fontSize(7).bold(); };
    // Turns tenths of a millimetre from the page edge into millimetres from the margin: "Codigo"
    // at 38.7 becomes 3.87 - 2 = 1.87, and "Nome/Razao" at 244.1 becomes 22.41.
    const auto esquerda = [](const ColunaTextoLista& c) { return c.esquerda / 10.0 - kMargemListaClientes; };

    report::Band& titulo = QuickRep1.title(4);
    titulo.name = QStringLiteral("QRBand2");
    // Headings and detail values take their left position from the same table entry, so moving a
    // column there moves both.
    for (const ColunaTextoLista& c : kColunasTextoLista)
        fonte(titulo.addLabel(QString::fromLatin1(c.titulo), esquerda(c), 0));

    // The band is tied to this one Query object. MontaConsulta reopens it and does not replace it,
    // so the layout is built once and serves every listing.
    report::Band& det = QuickRep1.detail(*Qr_Relatorio, 4);
    det.name = QStringLiteral("QRBand7");
    // Works out the values that depend on more than one field, and must run before the row's
    // expressions, which only read the members set here.
    det.beforePrint = [this](report::Band&, bool&) {
        Query& q = *Qr_Relatorio;
        const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
        documento_.clear();
        identidade_.clear();
        endereco_.clear();
        // Type "F" takes the identity number from IDENTIDADE; every other type takes INSCEST. The
        // CNPJ/CPF column makes its own choice in DocumentoRelCliente.
        const bool pessoa = texto("TIPO") == QLatin1String("F");
        documento_ = DocumentoRelCliente(texto("TIPO"), texto("CGC"), texto("CPF"));
        identidade_ = pessoa ? texto("IDENTIDADE") : texto("INSCEST");
        // Each part is trimmed first, so blanks stored around a field's value do not add to the
        // single space put between the parts.
        endereco_ = QStringList{texto("LOGRADOURO").trimmed(), texto("ENDRES").trimmed(), texto("NUMERO").trimmed(),
                                texto("COMPLEMENTO").trimmed()}
                        .join(QLatin1Char(' '));
    };
    for (const ColunaTextoLista& c : kColunasTextoLista) {
        const QString campo = QString::fromLatin1(c.campo);
        // One function is chosen per column while the layout is built. The lambdas capture this
        // and so see the current row's values; the field name is captured by copy because campo
        // ends with each pass of the loop.
        std::function<QString()> valor;
        if (campo == QLatin1String("LBlCpf"))
            valor = [this] { return documento_; };
        else if (campo == QLatin1String("LblIdent"))
            valor = [this] { return identidade_; };
        else if (campo == QLatin1String("LblEnd"))
            valor = [this] { return endereco_; };
        else if (campo == QLatin1String("NASCIMENTO"))
            valor = [this] {
                const QDate d = Qr_Relatorio->fieldByName(QStringLiteral("NASCIMENTO")).asDate();
                // A client with no valid birth date gets an empty column. 5 March 1990 is written
                // as 05/03/1990.
                return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            };
        else
            valor = [this, campo] { return Qr_Relatorio->fieldByName(campo).asString(); };
        fonte(det.addExpression(valor, esquerda(c), 0)).named(campo);
    }

    report::Band& sumario = QuickRep1.summary(4);
    sumario.name = QStringLiteral("QRBand3");
    fonte(sumario.addLabel(QStringLiteral("Registros :"), esquerda(kColunasTextoLista[0]), 0));
    // The count is read when the summary is produced, since no rows are loaded while the layout is
    // being built. It stands 30 mm from the page edge, 28 after the margin is taken off.
    fonte(sumario.addExpression([this] { return QString::number(Qr_Relatorio->recordCount()); },
                                30.0 - kMargemListaClientes, 0));
}
