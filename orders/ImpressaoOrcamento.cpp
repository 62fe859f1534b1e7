/*
 * Reads a stored quote, lays it out as a report and sends that report as a PDF by e-mail. Prepara
 * loads the header, the client, the store and the lines, sums the total and then has Monta build
 * the bands, so it must succeed before the report or the e-mail data are used. The item band keeps
 * reading the line query left open by Prepara, which therefore has to live as long as the report.
 * The band hooks share the running total corrente_: it is cleared when a run starts, grows with
 * each item and is printed by the summary.
 */
#include "orders/ImpressaoOrcamento.h"

#include "core/ExportacaoRelatorio.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/EntradaTexto.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QFont>
#include <QImage>

// The first four letters of the store's name, compared without regard to case, choose between two
// prefixes; any other name, an empty one included, takes the second. The quote number closes the
// file name.
QString NomePdfOrcamento(const QString& razaoLoja, int numero)
{
    const QString prefixo = razaoLoja.left(4).toUpper() == QLatin1String("PARD") ? QStringLiteral("Pardumix Orcamento ")
                                                                                 : QStringLiteral("Lumbrano Orcamento ");
    return prefixo + QString::number(numero);
}

// Only the hour counts: 12:59 still gives "Bom Dia", 13:00 to 18:59 "Boa Tarde" and 19:00 onwards
// "Boa Noite". The hours after midnight are greeted as morning.
QString SaudacaoOrcamento(const QTime& hora)
{
    if (hora.hour() < 13)
        return QStringLiteral("Bom Dia");
    if (hora.hour() < 19)
        return QStringLiteral("Boa Tarde");
    return QStringLiteral("Boa Noite");
}

// An invalid date gives an empty text. The day is written without a leading zero and the year with
// at least four digits.
QString DataPorExtensoOrcamento(const QDate& data)
{
    if (!data.isValid())
        return {};
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day())
        .arg(br::locale().standaloneMonthName(data.month(), QLocale::LongFormat).toLower())
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString ExtensoOrcamento(double valor)
{
    // Everything is lowered first and only the first letter raised again, so the result does not
    // depend on the case ValorPorExtenso uses. The emptiness check protects the access to the
    // first character.
    QString texto = ValorPorExtenso(valor).toLower();
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

// The contact, the reference and the quote number are left out together with their captions when
// empty or, for the number, zero. The other lines are written in every message, even when their
// data is empty.
QString CorpoEmailOrcamento(const DadosEmailOrcamento& d, const QTime& hora)
{
    QStringList linhas{SaudacaoOrcamento(hora), QStringLiteral(" "), QStringLiteral("À "), d.nomeCliente,
                       QStringLiteral("Att. Depto. de Compras")};
    if (!d.aosCuidados.isEmpty())
        linhas << QStringLiteral("A/c ") + d.aosCuidados;
    if (!d.referencia.isEmpty())
        linhas << QStringLiteral("Ref.: ") + d.referencia;
    if (d.numero != 0)
        linhas << QString() << QStringLiteral("Proposta nº ") + QString::number(d.numero);
    linhas << QString() << QStringLiteral("Em anexo orçamento solicitado. ") << QString() << QString() << QString()
           << d.fantasiaLoja << d.usuario << QString();
    QString corpo;
    // Each line is preceded by its break, so the body opens with an empty line; the empty last
    // entry makes it end in a break as well.
    for (const QString& l : linhas)
        corpo += QLatin1Char('\n') + l;
    return corpo;
}

namespace {

// Copies the current row into a map keyed by column name, so that the values remain after the
// query is closed or reused. Without a row the map is empty. A repeated column name would keep
// only its last value.
QVariantMap LinhaAtualImpressaoOrcamento(Query& q)
{
    QVariantMap m;
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            m.insert(q.field(i).name(), q.field(i).value());
    return m;
}

QString TextoImpressaoOrcamento(const QVariantMap& m, const char* coluna)
{
    // A column absent from the map, as all of them are when the store has no row, reaches the
    // conversion as an invalid QVariant.
    return dbvalue::toString(m.value(QLatin1String(coluna))).trimmed();
}

Decimal ValorImpressaoOrcamento(const QVariantMap& m, const char* coluna)
{
    return dbvalue::toDecimal(m.value(QLatin1String(coluna)), 2);
}

// The lines as printed, plus the freight, less the discount.
Decimal TotalImpressaoOrcamento(const Decimal& linhas, const Decimal& frete, const Decimal& desconto)
{
    Decimal total = linhas;
    SomaDaLinha(total, frete);
    // The discount is added with its sign turned and its scale kept: lines of 100.00, freight of
    // 10.00 and a discount of 5.00 give 105.00.
    SomaDaLinha(total, Decimal(-desconto.units(), desconto.scale()));
    return total;
}

// The sum in Prepara, the printed line total and the running total all use this one calculation,
// which keeps the three in agreement.
Decimal LinhaImpressaoOrcamento(const Query& itens)
{
    return ValorDaLinha(itens, "PRUNIT", "DESCONTO", "QTORCAMENTO");
}

// Item columns: their left edges (millimetres from the band's left) and the lines between them.
constexpr double kColunasImpressaoOrcamento[] = {8.2, 116.4, 128.3, 141.3, 158.2, 177.0};
// Closes the seventh column, which has no edge in the table above: it runs from 177.0 to 197.9,
// 20.9 mm.
constexpr double kLarguraImpressaoOrcamento = 197.9;

} // namespace

TImpressaoOrcamento::TImpressaoOrcamento(Transaction& transacao) : transacao_(transacao) {}
// Query and Report are complete types here, as the destruction of the unique_ptr members requires.
TImpressaoOrcamento::~TImpressaoOrcamento() = default;

// Returns false when the quote is not stored, before any member is changed, so an earlier
// preparation stays as it was. A store without a row does not stop the preparation.
bool TImpressaoOrcamento::Prepara(int numero, const QString& loja, const OpcoesImpressaoOrcamento& opcoes)
{
    Query q(transacao_.database(), transacao_);
    // The left joins keep the quote's row when it has no registered client or the client has no
    // district, city or state. The aliases keep the client's columns from replacing the quote's
    // own in the map.
    q.setSql(QStringLiteral(
        "select O.*, C.NOME as NOMECLIENTE, C.LOGRADOURO, C.ENDRES, C.NUMERO as NUMEROCLIENTE, "
        "C.COMPLEMENTO as COMPLEMENTOCLIENTE, C.CEPRES, B.BAIRRO as BAIRROCLIENTE, CI.CIDADE as CIDADECLIENTE, "
        "E.CDEST as ESTADOCLIENTE "
        "from CABORCVENDAS O left join CLIENTES C on C.CDCLIE = O.CDCLIE "
        "left join BAIRRO B on B.CODBAI = C.BAIRES left join CIDADE CI on CI.CODCID = C.CIDRES "
        "left join ESTADO E on E.CDEST = C.ESTRES where O.NORCAMENTO = :NORCAMENTO"));
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    q.open();
    if (q.eof())
        return false;
    orc_ = LinhaAtualImpressaoOrcamento(q);
    // The header is already copied into orc_, so the same query can serve for the store.
    q.close();
    q.setSql(QStringLiteral("select L.*, B.BAIRRO as NOMEBAIRRO, CI.CIDADE as NOMECIDADE from LOJA L "
                            "left join BAIRRO B on B.CODBAI = L.CODBAI left join CIDADE CI on CI.CODCID = L.CODCID "
                            "where L.CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    loja_ = LinhaAtualImpressaoOrcamento(q);

    numero_ = numero;
    razao_ = TextoImpressaoOrcamento(loja_, "RAZAO");
    email_ = TextoImpressaoOrcamento(orc_, "EMAIL");
    // Clears what an earlier preparation left. The store's trade name and the user stay empty
    // until EnviaOrcamentoPorEmail fills them in its own copy.
    dadosEmail_ = {};
    dadosEmail_.numero = numero;
    dadosEmail_.nomeCliente = TextoImpressaoOrcamento(orc_, "NOMECLIENTE");
    dadosEmail_.aosCuidados = TextoImpressaoOrcamento(orc_, "AOSCUIDADOS");
    dadosEmail_.referencia = TextoImpressaoOrcamento(orc_, "OBS");

    // This query stays open as a member because the item band walks it whenever the report runs.
    // Preparing again replaces it, so Monta must then rebuild the report, whose band refers to the
    // former query.
    itens_ = std::make_unique<Query>(transacao_.database(), transacao_);
    // The subselect takes at most one tax row per product; a plain join would repeat the line, and
    // its amount, for a product with several.
    itens_->setSql(QStringLiteral(
        "select O.*, M.CDMRCFRN as FABRICANTE, M.OBS as TECNICO, "
        "(select first 1 I.NCM from IMPOSTOMERC I where I.CDMRC = O.CDMRC) as NCM "
        "from MERCORC O left join MERCAD M on M.CDMRC = O.CDMRC where O.NORCAMENTO = :NORCAMENTO "
        "order by O.SEQCADASTRO"));
    itens_->setParam(QStringLiteral("NORCAMENTO"), numero);
    itens_->open();
    Decimal soma(0, 2);
    for (; !itens_->eof(); itens_->next())
        SomaDaLinha(soma, LinhaImpressaoOrcamento(*itens_));
    // The sum left the query at its end; the report needs it back on the first line.
    itens_->first();
    // Computed here so that the total is known without running the report; the summary reaches its
    // own figure from the lines as they print.
    total_ = TotalImpressaoOrcamento(soma, ValorImpressaoOrcamento(orc_, "FRETE"), ValorImpressaoOrcamento(orc_, "DESCONTO"));
    Monta(opcoes);
    return true;
}

// Builds the report anew from the data Prepara loaded, with positions in millimetres. The
// functions stored in the bands run later, while printing, and work through this object, the line
// query and references to the bands. The options add rows or wording: `extenso` the amounts in
// words, `fabricante` the maker's code, `listaDoCliente` the client-list texts.
void TImpressaoOrcamento::Monta(const OpcoesImpressaoOrcamento& opcoes)
{
    using namespace report;
    relatorio_ = std::make_unique<Report>();
    Report& r = *relatorio_;
    r.documentTitle = QStringLiteral("Orçamento ") + QString::number(numero_);
    r.paper = Paper::Letter;
    r.units = Units::Millimetres;
    r.margins = {10, 10, 5, 8};
    r.previewMaximized = true;
    r.font = QFont(QStringLiteral("Arial"), 8);
    const QFont tahoma(QStringLiteral("Tahoma"), 8);
    const double W = kLarguraImpressaoOrcamento;
    const QVariantMap& o = orc_;
    const QVariantMap& l = loja_;
    auto t = [](const QVariantMap& m, const char* c) { return TextoImpressaoOrcamento(m, c); };

    // ---------------------------------------------------------------- page header: the company
    Band& cab = r.pageHeader(26.5);
    cab.name = QStringLiteral("Cabecalho");
    cab.font = tahoma;
    cab.frame.bottom = true;
    Picture& logo = cab.addPicture(QImage(), 0, 0, 26, 21);
    // The logo fills its 26 x 21 mm box whatever its proportions.
    logo.keepAspect = false;
    logo.load(t(l, "CAMINHOLOGO"));
    logo.named(QStringLiteral("Logo"));
    cab.addLabel(razao_, 28, 1, W - 28).alignCenter().bold().fontSize(12).named(QStringLiteral("Razao"));
    const QString endereco = t(l, "ENDERECO") + QStringLiteral(", ") + t(l, "NUMERO") + QStringLiteral(" ") +
                             t(l, "COMPLEMENTO") + QStringLiteral(" - ") + t(l, "NOMEBAIRRO") + QStringLiteral(" - ") +
                             t(l, "NOMECIDADE") + QStringLiteral(" - ") + t(l, "ESTADO") + QStringLiteral(" - Cep : ") +
                             FormataCep(t(l, "CEP"));
    cab.addLabel(endereco, 28, 8, W - 28).alignCenter().named(QStringLiteral("EnderecoLoja"));
    QString fone = QStringLiteral("Telefone: ") + FormataTelefone(t(l, "TELEFONE"));
    // The mobile number is left out only for a store whose name starts with these letters, and
    // even there the client-list layout shows it.
    if (opcoes.listaDoCliente || !razao_.toUpper().startsWith(QLatin1String("CORV")))
        fone += QStringLiteral(" - Celular/Whatsapp: ") + CelularLoja();
    cab.addLabel(QStringLiteral("CNPJ: ") + FormataCnpj(t(l, "CGC")), 28, 13, 60).named(QStringLiteral("Cnpj"));
    cab.addLabel(fone, 90, 13, W - 90).named(QStringLiteral("TelefoneLoja"));
    cab.addLabel(QStringLiteral("Inscrição Estadual: ") + t(l, "INSCEST"), 28, 18, 60).named(QStringLiteral("IE"));
    cab.addLabel(QStringLiteral("E-Mail: ") + t(l, "EMAIL"), 90, 18, W - 90).named(QStringLiteral("EmailLoja"));

    // Column headings, repeated from the second page on.
    auto cabecalhos = [&](Band& b, double top, double tamanho) {
        const char* titulos[] = {"Item", "Descrição", "Unid", "Qtde", "Preço", "Total R$", "Entrega"};
        double esquerda = 0;
        for (int i = 0; i < 7; ++i) {
            // Each heading spans from the previous edge to its own, so "Descrição" goes from 8.2
            // to 116.4, 108.2 mm wide. The last one has no edge in the table and ends at the full
            // width.
            const double direita = i < 6 ? kColunasImpressaoOrcamento[i] : W;
            b.addLabel(QString::fromUtf8(titulos[i]), esquerda, top, direita - esquerda).alignCenter().fontSize(tamanho);
            if (i < 6)
                b.addVLine(direita, top - 0.5, 6);
            esquerda = direita;
        }
    };
    Band& colunas = cab.child(6.9);
    colunas.name = QStringLiteral("Colunas");
    colunas.frame = {true, true, true, true, 0.25};
    cabecalhos(colunas, 1, 9);
    // The title band already carries the headings on the first page; showing these as well would
    // print them twice there.
    colunas.visible = false;
    // Every run (the preview, the print, the PDF) starts its headings hidden and its total from zero.
    r.beforePrint = [this, &colunas](Report&, bool&) {
        colunas.visible = false;
        corrente_ = Decimal(0, 2);
    };
    // The column headings start showing once the first page is done.
    Band& rodape = r.pageFooter(7.4);
    rodape.name = QStringLiteral("Rodape");
    rodape.frame.top = true;
    rodape.addLabel(SiteFabricante(), 0, 1.5).named(QStringLiteral("Site"));
    // Two right-aligned fields read as one text, such as "Página 2 de 5": the page number ends 14
    // mm before the right edge and the count ends at it.
    SystemData& pagina = rodape.addSystemData(SysKind::PageNumber, W - 14, 1.5);
    pagina.prefix = QStringLiteral("Página ");
    pagina.alignRight();
    SystemData& paginas = rodape.addSystemData(SysKind::PageCount, W, 1.5);
    paginas.prefix = QStringLiteral(" de ");
    paginas.alignRight();
    rodape.afterPrint = [&colunas](Band&, bool) { colunas.visible = true; };

    // ---------------------------------------------------------------- title: the quote
    Band& titulo = r.title(54.8);
    titulo.name = QStringLiteral("Titulo");
    titulo.font = tahoma;
    titulo.frame.bottom = true;
    const QDate data = dbvalue::toDate(o.value(QStringLiteral("DTORCAMENTO")));
    titulo.addLabel(QStringLiteral("Data de emissão : ") + DataPorExtensoOrcamento(data), 0, 1).bold()
        .named(QStringLiteral("Emissao"));
    titulo.addLabel(t(l, "SLOGAN"), 70, 1, 80).alignCenter().bold().named(QStringLiteral("Slogan"));
    titulo.addLabel(QStringLiteral("C.C.: ") + t(o, "CDCLIE"), W, 1).alignRight().bold().named(QStringLiteral("CC"));
    // A quote without a client code has nothing from the client join, so the name comes from its
    // own CLIENTE column.
    const bool temCliente = !o.value(QStringLiteral("CDCLIE")).isNull();
    const QString nome = temCliente ? t(o, "NOMECLIENTE") : t(o, "CLIENTE");
    // y is the running row position from here on. The client-list layout inserts rows of 4 and 5
    // mm, so the column headings land at 44 mm instead of 35, both inside the band's 54.8 mm.
    double y = 6;
    if (opcoes.listaDoCliente) {
        titulo.addLabel(QStringLiteral("A"), 0, y).bold();
        y += 4;
    }
    titulo.addLabel(nome, 0, y, 140).bold().named(QStringLiteral("Cliente"));
    titulo.addLabel(QStringLiteral("Proposta nº"), 150, y).bold().fontSize(10);
    titulo.addLabel(QString::number(numero_), W, y).alignRight().bold().fontSize(10).named(QStringLiteral("Proposta"));
    y += 5;
    QString enderecoCliente = t(o, "LOGRADOURO") + QStringLiteral(" ") + t(o, "ENDRES") + QStringLiteral(", ") +
                              t(o, "NUMEROCLIENTE");
    // The separator is added only together with a complement, so none is left hanging.
    if (!t(o, "COMPLEMENTOCLIENTE").isEmpty())
        enderecoCliente += QStringLiteral(" - ") + t(o, "COMPLEMENTOCLIENTE");
    // An empty postal code bypasses FormataCep, leaving only its caption.
    enderecoCliente += QStringLiteral(" - ") + t(o, "BAIRROCLIENTE") + QStringLiteral(" ") + t(o, "CIDADECLIENTE") +
                       QStringLiteral(" ") + t(o, "ESTADOCLIENTE") + QStringLiteral("  CEP: ") +
                       (t(o, "CEPRES").isEmpty() ? QString() : FormataCep(t(o, "CEPRES")));
    titulo.addLabel(QStringLiteral("Endereço:"), 0, y);
    titulo.addLabel(enderecoCliente, 16, y, 125).named(QStringLiteral("EnderecoCliente"));
    titulo.addLabel(QStringLiteral("Ref.: ") + t(o, "OBS"), 145, y).named(QStringLiteral("Ref"));
    y += 5;
    if (opcoes.listaDoCliente) {
        titulo.addLabel(QStringLiteral("Att. Depto de Compras"), 0, y);
        y += 5;
    }
    titulo.addLabel(QStringLiteral("Rep.: ") + t(o, "CDCOM"), 145, y).named(QStringLiteral("Rep"));
    titulo.addLabel(QStringLiteral("A/C ") + t(o, "AOSCUIDADOS"), 0, y).named(QStringLiteral("AC"));
    y += 5;
    titulo.addLabel(QStringLiteral("Tel.:"), 0, y).bold();
    titulo.addLabel(TelefoneComMascara(t(o, "TELEFONE")), 10, y).named(QStringLiteral("Tel"));
    titulo.addLabel(QStringLiteral("E-mail: ") + t(o, "EMAIL"), 60, y).named(QStringLiteral("Email"));
    y += 6;
    titulo.addHLine(0, y);
    y += 1.5;
    const QString ciffob = t(o, "CIFFOB");
    // The comparison is exact: "C" gives CIF, "F" gives FOB, and any other value, a blank one
    // included, reads "Sem Frete".
    const QString frete = ciffob == QLatin1String("C")   ? QStringLiteral("CIF")
                          : ciffob == QLatin1String("F") ? QStringLiteral("FOB")
                                                         : QStringLiteral("Sem Frete");
    titulo.addLabel(QStringLiteral("Cond. Pagto: ") + t(o, "CONDICAO"), 0, y).named(QStringLiteral("Condicao"));
    titulo.addLabel(QStringLiteral("Validade: ") + t(o, "VALIDADE"), 55, y).named(QStringLiteral("Validade"));
    titulo.addLabel(QStringLiteral("Tipo Frete: ") + frete, 115, y).named(QStringLiteral("Frete"));
    titulo.addLabel(QStringLiteral("Fat. Mínimo:   R$ ") + t(o, "FATMINIMO"), 150, y).named(QStringLiteral("FatMinimo"));
    y += 5;
    titulo.addHLine(0, y);
    cabecalhos(titulo, y + 1.5, opcoes.listaDoCliente ? 10 : 9);

    // ---------------------------------------------------------------- one band per item
    // Four rows of 3.5 mm (the third the NCM, the fourth the price in words) inside the band, the
    // technical text under them.
    const double alturaItem = opcoes.extenso ? 15.4 : 11.9;
    // The two heights differ by one 3.5 mm row, 15.4 against 11.9, which is there only when the
    // price is written in words.
    Band& item = r.detail(*itens_, alturaItem);
    item.name = QStringLiteral("Item");
    item.frame = {false, true, true, true, 0.25};
    Query& q = *itens_;
    // Reads the field from the row the query stands on when the function is called. Nothing of an
    // item is fixed during the layout, so each printed band shows its own line.
    auto campo = [&q](const char* c) { return q.fieldByName(QLatin1String(c)); };
    auto totalLinha = [&q] { return LinhaImpressaoOrcamento(q); };
    item.addExpression([campo] { return campo("ITEM").asString(); }, 0, 1, kColunasImpressaoOrcamento[0])
        .alignCenter().named(QStringLiteral("ITEM"));
    item.addExpression([campo] { return campo("DESCRICAO").asString(); }, kColunasImpressaoOrcamento[0] + 1, 1, 106)
        .named(QStringLiteral("DESCRICAO"));
    // The COR column prints under the "Unid" heading, between 116.4 and 128.3, hence the width of
    // 11.9.
    item.addExpression([campo] { return campo("COR").asString(); }, kColunasImpressaoOrcamento[1], 1, 11.9)
        .alignCenter().named(QStringLiteral("COR"));
    item.addExpression([campo] { return br::general(campo("QTORCAMENTO").asFloat()); }, kColunasImpressaoOrcamento[2], 1,
                       13)
        .alignCenter().named(QStringLiteral("QTORCAMENTO"));
    // The figures stand inside their column's rules (a long one shrinks to fit).
    item.addExpression([campo] { return FormataValorDaLinha(ExatoDaLinha(campo("PRUNIT"))); },
                       kColunasImpressaoOrcamento[3] + 0.5, 1, kColunasImpressaoOrcamento[4] - kColunasImpressaoOrcamento[3] - 1)
        .alignRight().named(QStringLiteral("PRUNIT"));
    // Half a millimetre stays free on each side: the figure starts at 158.7, is 17.8 wide and ends
    // at 176.5, before the rule at 177.0.
    item.addExpression([totalLinha] { return FormataValorDaLinha(totalLinha()); }, kColunasImpressaoOrcamento[4] + 0.5, 1,
                       kColunasImpressaoOrcamento[5] - kColunasImpressaoOrcamento[4] - 1)
        .alignRight().named(QStringLiteral("TotalLinha"));
    item.addExpression([campo] { return campo("PRAZOENTREGA").asString(); }, W - 1, 1).alignRight()
        .named(QStringLiteral("PRAZOENTREGA"));
    const double x = kColunasImpressaoOrcamento[0] + 1;
    item.addExpression([campo] { return QStringLiteral("Marca: ") + campo("MARCA").asString(); }, x, 4.5)
        .named(QStringLiteral("Marca"));
    // Brand, maker's code and reference have fixed offsets of 0, 40 and 80 mm, so leaving the code
    // out does not move the reference.
    if (opcoes.fabricante)
        item.addExpression([campo] { return QStringLiteral("Cód.: ") + campo("FABRICANTE").asString(); }, x + 40, 4.5)
            .named(QStringLiteral("Fabricante"));
    item.addExpression([campo] { return QStringLiteral("Ref.: ") + campo("CDMRC").asString(); }, x + 80, 4.5)
        .named(QStringLiteral("Ref"));
    // The NCM line and the words share the space under the first rows.
    item.addExpression([campo] { return QStringLiteral("NCM: ") + campo("NCM").asString(); }, x, 8)
        .named(QStringLiteral("NCM"));
    // These words spell the unit price, not the line's total. They take the fourth row, which
    // exists only in the taller band.
    if (opcoes.extenso)
        item.addExpression([campo] { return ExtensoOrcamento(campo("PRUNIT").asFloat()); }, x, 11.5, 100)
            .named(QStringLiteral("PrecoExtenso"));
    // The memo starts at 11.5 mm, or at 15.0 with the price in words. Its width of 106.2 mm keeps
    // it inside the description column, clear of the rule at 116.4.
    Label& tecnico = item.addMemo(QString(), x, alturaItem - 0.4, kColunasImpressaoOrcamento[1] - x - 1);
    tecnico.named(QStringLiteral("Tecnico"));
    for (double c : kColunasImpressaoOrcamento)
        item.addVLine(c, 0);
    corrente_ = Decimal(0, 2);
    // Runs before each item is drawn: it gives the memo the current line's technical text and adds
    // the line to the running total, so the summary finds the complete sum after the last item.
    item.beforePrint = [this, campo, &tecnico, totalLinha](Band&, bool&) {
        // A character that the store's old texts carry as a soft break prints as nothing.
        QString texto = campo("TECNICO").asString();
        texto.remove(QChar(0x8D));
        // The text is tested after the removal, so one made only of that character hides the memo
        // too.
        tecnico.setText(texto);
        tecnico.visible = !texto.isEmpty();
        SomaDaLinha(corrente_, totalLinha());
    };

    // ---------------------------------------------------------------- summary
    Band& sumario = r.summary(132.0);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    // Both amounts are copied into the expressions below, which are evaluated long after this
    // method has returned; only corrente_ is read at printing time.
    const Decimal frete_ = ValorImpressaoOrcamento(o, "FRETE");
    const Decimal desconto = ValorImpressaoOrcamento(o, "DESCONTO");
    sumario.addLabel(QStringLiteral("Total R$"), 0, 1).bold().fontSize(10);
    // Lines adding up to 300.00 with a freight of 20.00 and a discount of 15.00 print 305.00, the
    // same calculation that gave total_ in Prepara.
    sumario.addExpression([this, frete_, desconto] { return FormataValorDaLinha(TotalImpressaoOrcamento(corrente_, frete_, desconto)); },
                          W, 1)
        .alignRight().bold().fontSize(10).named(QStringLiteral("Total"));
    // ys is the running row position of the summary. The notes heading stands at 6 mm, at 11 with
    // the total in words, at 12 with observations alone and at 17 with both.
    double ys = 6;
    if (opcoes.extenso) {
        sumario.addExpression([this, frete_, desconto] { return ExtensoOrcamento(TotalImpressaoOrcamento(corrente_, frete_, desconto).toDouble()); }, 0, ys, W)
            .named(QStringLiteral("TotalExtenso"));
        ys += 5;
    }
    // Read without trimming, so the clerk's own spacing and line breaks print as stored; only the
    // emptiness test ignores blanks.
    const QString obs1 = dbvalue::toString(o.value(QStringLiteral("OBS1")));
    if (!obs1.trimmed().isEmpty()) {
        sumario.addMemo(obs1, 0, ys, W).fontSize(10).named(QStringLiteral("Observacoes"));
        ys += 6;
    }
    sumario.addLabel(QStringLiteral("NOTAS IMPORTANTES: "), 0, ys).bold().fontSize(10);
    sumario.addLabel(QStringLiteral(" SOMOS OPTANTES PELO SIMPLES NACIONAL."), 40, ys).fontSize(10);
    ys += 4.5;
    // Each entry takes one 4.5 mm row, so a sentence too long for a row is split by hand into two
    // neighbouring entries. Such pairs must stay together and in order when notes are added.
    QStringList notas;
    if (opcoes.listaDoCliente)
        notas << QStringLiteral("Ítens não ofertados estão disponíveis e/ou não comercializarmos.");
    // The remaining shelf life promised is 90 days in the client-list layout and 60 in the other;
    // the argument applies to that one note alone.
    notas << QStringLiteral("Favor verificar com o solicitante se os ítens atendem suas necessidades e exigências.")
          << QStringLiteral("Produtos que possuem prazo de validade serão atendidos com pelo menos %1 dias de sua validade.")
                 .arg(opcoes.listaDoCliente ? 90 : 60)
          << QStringLiteral("Todos os preços são por embalagem e não por Kilo/Litro.")
          << QStringLiteral("Os prazos de entrega são indicativos e estão sujeitos a alteração. Somente após oficialização do "
                            "pedido os prazos serão")
          << QStringLiteral("confirmados, seguindo disponibilidade de estoque e fabricação na matriz.")
          << QStringLiteral("O aceite e processamento de pedido originado por esta cotação depende de aprovação de crédito.")
          << QStringLiteral("Cancelamento de pedido, somente será aceito até 24 horas após confirmação da ordem de compra.")
          << QStringLiteral("Pedidos com produtos controlados pelo exército e/ou polícia federal, é necessário enviar a guia "
                            "e/ou licença para")
          << QStringLiteral("liberação do pedido.")
          << QStringLiteral("No seu pedido ou empenho, mencionar o nº desta oferta.  Em caso de dúvida, consulte-nos.  "
                            "Teremos prazer em atendê-lo.")
          << QStringLiteral("O prazo de entrega mencionado refere-se a posição na data desta oferta, favor confirmar na data "
                            "do pedido.");
    for (const QString& n : notas) {
        sumario.addLabel(n, 0, ys, W).fontSize(10);
        ys += 4.5;
    }
    // In the fullest layout, with twelve notes, ys becomes 79.5 here. The last promotional line,
    // 17 mm further down, then stands at 96.5, inside the 132 mm band.
    ys += 4;
    sumario.addLabel(QStringLiteral("Atenciosamente,"), 80, ys).fontSize(10);
    sumario.addLabel(t(o, "USUARIOALTI"), 80, ys + 5).fontSize(10).named(QStringLiteral("Usuario"));
    sumario.addLabel(t(l, "MENSAGEMPROMOCIONAL1"), 0, ys + 12, W).alignCenter().bold().fontSize(10)
        .named(QStringLiteral("Promocional1"));
    sumario.addLabel(t(l, "MENSAGEMPROMOCIONAL2"), 0, ys + 17, W).alignCenter().bold().fontSize(10)
        .named(QStringLiteral("Promocional2"));
    // Clears the sum once it has been printed. The report's own beforePrint clears it too, which
    // covers a run that ended before its summary.
    sumario.afterPrint = [this](Band&, bool) { corrente_ = Decimal(0, 2); };
}

QString PdfDoOrcamento(TImpressaoOrcamento& impressao, const QString& modo)
{
    // `modo` is passed on to GeraPdf, whose returned text the e-mail sending uses as the
    // attachment.
    return GeraPdf(impressao.Relatorio(), impressao.NomeArquivo(), modo);
}

// Returns true only when the mail call reports success; a cancelled prompt, an invalid address and
// a failed sending all return false. The impression must already be prepared, since its PDF is
// generated before the address is asked for.
bool EnviaOrcamentoPorEmail(TImpressaoOrcamento& impressao, const QString& fantasiaLoja, const QString& usuario)
{
    const QString arquivo = PdfDoOrcamento(impressao, QStringLiteral("Email"));
    const std::optional<QString> destino = PerguntaTexto(QStringLiteral("Envio de Orçamento para o Cliente"),
                                                         QStringLiteral("E-mail do destinatário: "), impressao.Email());
    // Cancelling ends quietly, while an address that fails the check below is told to the clerk.
    if (!destino)
        return false;
    // The typed address goes to the mail program as one argument; it must be an address.
    const QString destinatario = destino->trimmed();
    if (!ValidaEmail(destinatario)) {
        AvisoUsuario(QStringLiteral("Por favor informe um email válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // The store's trade name and the user go into a copy, so the data held by the impression stays
    // as Prepara left it.
    DadosEmailOrcamento dados = impressao.DadosEmail();
    dados.fantasiaLoja = fantasiaLoja;
    dados.usuario = usuario;
    // The greeting follows the clock at the moment of sending, not the date of the quote.
    if (!EnviaEmailMapi(destinatario, QStringLiteral("Orçamento Solicitado"), QStringList{arquivo},
                        CorpoEmailOrcamento(dados, QTime::currentTime())))
        return false;
    ui::message(QStringLiteral("E-mail"), QStringLiteral("E-mail enviado com sucesso!"), ui::Icon::Warning);
    return true;
}
