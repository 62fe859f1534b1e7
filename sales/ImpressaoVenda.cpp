/*
 * Opens the store, item and instalment queries of a stored sale and turns them into three
 * printouts: the mirror, the bill and the collection sheet. CabecalhoDaVenda gathers the heading
 * texts that all three draw on. TImpressaoVenda lays out the mirror and the bill once, with
 * functions that read the datasets while printing, so these must be open and standing on the sale
 * by then. The collection sheet takes another path: FichaDaVenda copies a sale into a value,
 * PaginasFichaCobranca turns a list of them into text lines, DocumentoFichaCobranca places the
 * lines on pages and ImprimeFichaCobranca prints them.
 */
#include "sales/ImpressaoVenda.h"

#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Fontes.h"
#include "platform/ReportPaint.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVariantMap>

namespace {

QString TextoImpressaoVenda(const DataSet& d, const QString& coluna)
{
    // A closed dataset, a column the query does not select and a null value all give an empty
    // text. The layouts therefore need no test of their own, but a misspelt column name shows up
    // as a blank on paper, not as an error.
    const Field* f = d.active() ? d.findField(coluna) : nullptr;
    return f && !f->isNull() ? f->asString() : QString();
}

QString TextoDoMapaVenda(const QVariantMap& m, const char* coluna)
{
    // A key that is not in the map gives an invalid QVariant, whose text is empty, so an empty map
    // reads as blanks throughout.
    return m.value(QLatin1String(coluna)).toString();
}

// A date column as "dd/mm/yyyy"; empty when null.
QString DataImpressaoVenda(const DataSet& d, const QString& coluna)
{
    const Field* f = d.active() ? d.findField(coluna) : nullptr;
    return f && !f->isNull() ? br::date(f->asDate()) : QString();
}

// One of the client's addresses: street, number, complement, district, city, state and CEP.
struct EnderecoImpressaoVenda {
    // The initialisers in CabecalhoDaVenda fill these by position. As all are plain character
    // pointers, changing the order here would swap parts of the address without any compiler
    // error. The two separators stay last so that an initialiser can leave them out.
    const char *logradouro, *endereco, *numero, *complemento, *bairro, *cidade, *estado, *cep;
    const char* entreLogradouro = " ";   // the billing block has two blanks here
    const char* antesDoCep = " ";        // and before the CEP
};

QString ComponeEnderecoVenda(Database& db, const QVariantMap& c, const EnderecoImpressaoVenda& e)
{
    QString s = TextoDoMapaVenda(c, e.logradouro) + QLatin1String(e.entreLogradouro) + TextoDoMapaVenda(c, e.endereco)
              + QStringLiteral(", ") + TextoDoMapaVenda(c, e.numero);
    // The complement is trimmed only for the test: one made of blanks adds no second dash, while a
    // filled one is written as stored.
    const QString complemento = TextoDoMapaVenda(c, e.complemento);
    if (!complemento.trimmed().isEmpty())
        s += QStringLiteral(" - ") + complemento;
    // The client's row holds district and city as codes, so their names are looked up. The dash
    // before the district is written even when there is no complement.
    s += QStringLiteral(" - ")
       + BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db,
                            TextoDoMapaVenda(c, e.bairro))
             .trimmed()
       + QLatin1Char(' ');
    s += BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db,
                            TextoDoMapaVenda(c, e.cidade))
             .trimmed()
       + QLatin1Char(' ');
    s += TextoDoMapaVenda(c, e.estado).trimmed() + QLatin1String(e.antesDoCep) + FormataCep(TextoDoMapaVenda(c, e.cep));
    return s;
}

// A fax written as nothing.
bool FaxVazioVenda(const QString& fax)
{
    // Outer blanks are dropped before comparing, so " (0) " also counts as no fax and
    // CabecalhoDaVenda leaves out the whole " Fax:" part.
    const QString f = fax.trimmed();
    return f.isEmpty() || f == QLatin1String("()") || f == QLatin1String("(0)") || f == QLatin1String("0");
}

// "####,##0.00"
QString ValorImpressaoVenda(double v)
{
    return br::number(v, 2);
}

} // namespace

// The left joins keep a store whose district or city has no match: its row still comes, with that
// name null. The joined BAIRRO and CIDADE columns are what CabecalhoDaVenda reads for the store's
// address line.
void AbreEmpresaVenda(Query& empresa, const QString& loja)
{
    // The query may still be open on another store, so it is closed before its text changes, and
    // the text is set before the parameter that it names.
    empresa.close();
    empresa.setSql(QStringLiteral("select LOJA.*, BAIRRO.BAIRRO, CIDADE.CIDADE from LOJA "
                                  "left join BAIRRO on BAIRRO.CODBAI = LOJA.CODBAI "
                                  "left join CIDADE on CIDADE.CODCID = LOJA.CODCID where LOJA.CDLOJA = :CDLOJA"));
    empresa.setParam(QStringLiteral("CDLOJA"), loja);
    empresa.open();
}

// An item is found by store and sale number together. MERCAD and LOJA are inner joins, so an item
// without its product or store row is missing from the print and from its totals. IMPOSTOMERC is a
// left join, so an item without tax data still prints, with a blank NCM; a second row there for
// one product would repeat the item and count it twice. A null TBOLETO is taken as 'V'. With
// porProduto the order is by product code, otherwise by item number.
void AbreItensImpressaoVenda(Query& itens, const QString& loja, int boleto, bool porProduto)
{
    itens.close();
    itens.setSql(QStringLiteral("select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.MARCA, MERCAD.CDMRCFRN, MERCAD.PALET, "
                                "MERCAD.PRAT, IMPOSTOMERC.NCM from MERCVENDAS "
                                "join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC "
                                "join LOJA on LOJA.CDLOJA = MERCVENDAS.CDLOJA "
                                "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCVENDAS.CDMRC "
                                "where MERCVENDAS.TIPOOPER = 'V' and MERCVENDAS.NBOLETO = :NBOLETO "
                                "and MERCVENDAS.CDLOJA = :CDLOJA and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V' order by ")
                 + (porProduto ? QStringLiteral("MERCVENDAS.CDMRC") : QStringLiteral("MERCVENDAS.ITEM")));
    itens.setParam(QStringLiteral("NBOLETO"), boleto);
    itens.setParam(QStringLiteral("CDLOJA"), loja);
    itens.open();
}

// MEIOPGTO is an inner join: an instalment whose payment method has no row there is neither listed
// nor added to the bill's total. The account may be missing, as CONTA is a left join. Ordering by
// NPARCELA gives the bill and the collection sheet the same sequence.
void AbreParcelasImpressaoVenda(Query& parcelas, const QString& loja, int boleto)
{
    parcelas.close();
    parcelas.setSql(QStringLiteral("select PARCVENDAS.*, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA from PARCVENDAS "
                                   "join MEIOPGTO on MEIOPGTO.CDMPG = PARCVENDAS.CDMPG "
                                   "left join CONTA on CONTA.CODCONTA = PARCVENDAS.CODCONTA "
                                   "where PARCVENDAS.NBOLETO = :NBOLETO and PARCVENDAS.CDLOJA = :CDLOJA "
                                   "order by PARCVENDAS.NPARCELA"));
    parcelas.setParam(QStringLiteral("NBOLETO"), boleto);
    parcelas.setParam(QStringLiteral("CDLOJA"), loja);
    parcelas.open();
}

// Both rows are read where they currently stand and neither is moved. The sale's dataset has to
// carry the client's columns too (NOME, TIPO1, CGC, ENDRES and so on), because a column it lacks
// becomes a blank. A text that is not assigned below stays empty.
CabecalhoImpressaoVenda CabecalhoDaVenda(Database& db, const DataSet& venda, const DataSet& empresa)
{
    CabecalhoImpressaoVenda c;
    auto v = [&](const char* coluna) { return TextoImpressaoVenda(venda, QLatin1String(coluna)); };
    auto e = [&](const char* coluna) { return TextoImpressaoVenda(empresa, QLatin1String(coluna)); };
    // The payment method shown for the whole sale is that of its lowest-numbered instalment: with
    // instalments 1, 2 and 3 paid in different ways, the method of 1 is named. A sale without
    // instalments leaves the map empty and the code looked up next blank.
    const QVariantMap primeira = BuscaLinha(db,
                                            QStringLiteral("select first 1 CDMPG from PARCVENDAS where CDLOJA = :CDLOJA "
                                                           "and NBOLETO = :NBOLETO order by NPARCELA"),
                                            {{QStringLiteral("CDLOJA"), v("CDLOJA")}, {QStringLiteral("NBOLETO"), v("NBOLETO")}});
    c.meioPagamento = BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"), db,
                                 TextoDoMapaVenda(primeira, "CDMPG"));
    c.operacao = BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db, v("CFOP"));
    c.representante = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db, v("CDCOM"));
    // A sale with no date, or a dataset without the column, leaves the issue line empty. The day
    // is padded to two digits, so 5 prints as "05".
    const Field* dtvnd = venda.findField(QStringLiteral("DTVND"));
    if (dtvnd && !dtvnd->isNull()) {
        const QDate d = dtvnd->asDate();
        c.emissao = QStringLiteral("Data de Emissão, ") + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'))
                  + QStringLiteral(" de ") + NomeDoMes(QString::number(d.month())) + QStringLiteral(" de ")
                  + QString::number(d.year());
    }
    c.lojaNome = e("RAZAO");
    c.lojaRua = e("ENDERECO").trimmed() + QLatin1Char(' ') + e("NUMERO").trimmed() + QLatin1Char(' ') + e("COMPLEMENTO").trimmed();
    c.lojaLugar = e("BAIRRO") + QStringLiteral(" - CEP ") + e("CEP").trimmed() + QStringLiteral(" - ") + e("CIDADE")
                + QStringLiteral(" - ") + e("ESTADO").trimmed();
    c.lojaTelefones = QStringLiteral("Telefone: ") + FormataTelefone(e("TELEFONE"));
    // The test uses the stored text, before FormataTelefone, since the empty forms it knows are
    // those of the column.
    if (!FaxVazioVenda(e("FAX")))
        c.lojaTelefones += QStringLiteral(" Fax:") + FormataTelefone(e("FAX"));
    c.lojaCnpj = QStringLiteral("CNPJ: ") + e("CGC");
    c.lojaInscricao = QStringLiteral("Insc.Estadual: ") + e("INSCEST");
    c.lojaEmail = e("EMAIL").isEmpty() ? QString() : QStringLiteral("E-mail: ") + e("EMAIL");
    c.lojaSite = e("HTTP").isEmpty() ? QString() : QStringLiteral("Site: ") + e("HTTP");
    // Only "J" in TIPO1 selects the CNPJ; any other value, an empty one included, prints the CPF.
    c.clienteDocumento = v("TIPO1") == QLatin1String("J") ? FormataCnpj(v("CGC")) : FormataCpf(v("CPF"));
    // This street line, for the bill, comes from the sale's dataset, while clienteEndereco below
    // is built from the CLIENTES row. The blanks between the parts stay even when a part is empty.
    c.clienteRua = v("LOGRADOURO") + QStringLiteral("  ") + v("ENDRES") + QStringLiteral("   ") + v("NUMERO")
                 + QStringLiteral("   ") + v("COMPLEMENTO");
    c.clienteBairro = BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db, v("BAIRES"))
                          .trimmed();
    // The CEP is cut by position, which expects eight bare digits: "12345678" becomes "12345" and
    // "678", printed as "12345-678".
    const QString cep = v("CEPRES");
    c.clienteCidade = BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, v("CIDRES"))
                          .trimmed()
                    + QStringLiteral("   ") + v("ESTRES").trimmed() + QStringLiteral(" - Cep: ") + cep.left(5)
                    + QLatin1Char('-') + cep.mid(5, 3);
    // The delivery and billing columns are read from the client's own row. When no row is found,
    // the full address, the delivery address and the billing address all stay empty and the print
    // goes on.
    const QVariantMap cliente = BuscaLinha(db, QStringLiteral("select * from CLIENTES where CDCLIE = :CDCLIE"),
                                           {{QStringLiteral("CDCLIE"), v("CDCLIE").toInt()}});
    if (!cliente.isEmpty()) {
        c.clienteEndereco = ComponeEnderecoVenda(
            db, cliente, {"LOGRADOURO", "ENDRES", "NUMERO", "COMPLEMENTO", "BAIRES", "CIDRES", "ESTRES", "CEPRES"});
        const QString entregaBloco = ComponeEnderecoVenda(db, cliente,
                                                          {"LOGRADOUROENTR", "ENDENTR", "NUMEROENTR", "COMPLEMENTOENTR",
                                                           "BAIENTR", "CIDENTR", "ESTENTR", "CEPENTR"});
        // The last two arguments replace the single blanks after the street type and before the
        // CEP with double ones; the other two blocks keep the defaults.
        const QString cobrancaBloco = ComponeEnderecoVenda(db, cliente,
                                                           {"LOGRADOUROCOB", "ENDCOB", "NUMEROCOB", "COMPLEMENTOCOB", "BAICOB",
                                                            "CIDCOB", "ESTCOB", "CEPCOB", "  ", "  "});
        auto marcada = [&](const char* marca) { return TextoDoMapaVenda(cliente, marca) == QLatin1String("X"); };
        // Each purpose has two marks: the first selects the delivery address, the second the
        // billing address. The first wins when both are "X", and with neither the line stays blank
        // instead of falling back to the main address. TIPOP3 and TIPOPP3 decide the delivery
        // line, TIPOP2 and TIPOPP2 the billing line.
        c.entrega = marcada("TIPOP3") ? entregaBloco : marcada("TIPOPP3") ? cobrancaBloco : QString();
        c.cobranca = marcada("TIPOP2") ? entregaBloco : marcada("TIPOPP2") ? cobrancaBloco : QString();
    }
    // The code is compared as text, so a null, which reads as an empty text, falls to "Sem frete"
    // and is not mistaken for the "0" of CIF.
    const QString conta = v("CONTAFRETE");
    c.tipoFrete = conta == QLatin1String("0") ? QStringLiteral("CIF")
                : conta == QLatin1String("1") ? QStringLiteral("FOB")
                                              : QStringLiteral("Sem frete");
    // A dataset without the TOTBOLETO column gives the words for zero.
    const Field* total = venda.findField(QStringLiteral("TOTBOLETO"));
    c.extenso = ValorPorExtenso(total ? total->asFloat() : 0);
    return c;
}

// ------------------------------------------------------------------ mirror and bill

TImpressaoVenda::TImpressaoVenda(Database& db, DataSet& venda, Query& itens, Query& parcelas, Query& empresa)
    : db_(db), venda_(venda), itens_(itens), parcelas_(parcelas), empresa_(empresa)
{
    // Both layouts are built here and no data is read yet. Their functions keep this object's
    // address and use its references, so the object must not be copied or moved to another place
    // afterwards, and the database and the four datasets must outlive it.
    MontaEspelho();
    MontaDuplicata();
}

int TImpressaoVenda::MostraEspelho(QWidget* parent)
{
    return Espelho.preview(parent);
}

int TImpressaoVenda::MostraDuplicata(QWidget* parent)
{
    return Duplicata.preview(parent);
}

void TImpressaoVenda::MontaEspelho()
{
    // A reference, so that everything below is added to the member that MostraEspelho previews and
    // not to a local copy.
    report::Report& r = Espelho;
    r.documentTitle = QStringLiteral("Espelho da Fatura");
    r.paper = report::Paper::A4;
    r.summaryWithLastDetail = true;
    // Both readers hold only this object's pointer, and the band functions copy them, so they
    // still work after this method has returned.
    auto v = [this](const char* coluna) { return TextoImpressaoVenda(venda_, QLatin1String(coluna)); };
    auto vd = [this](const char* coluna) { return DataImpressaoVenda(venda_, QLatin1String(coluna)); };
    // Every printing starts its sums from zero, whatever printed before it.
    r.beforePrint = [this](report::Report&, bool&) {
        quantidadeItens_ = 0;
        valorItens_ = Decimal(0, 2);
    };

    report::Band& cab = r.pageHeader(250);
    cab.name = QStringLiteral("QRBand1");
    // The heading is gathered again each time this band is about to print, before the expressions
    // of the band read cabecalho_. The summary uses the same texts later. Skipping this step would
    // print the texts of an earlier sale, or none.
    cab.beforePrint = [this](report::Band&, bool&) { cabecalho_ = CabecalhoDaVenda(db_, venda_, empresa_); };
    cab.addLabel(QStringLiteral("Data"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    cab.addExpression([this] { return RazaoEmpresa; }, 0, 2).fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    cab.addLabel(QStringLiteral("Espelho da Fatura"), 0, 24).fullWidth().alignCenter().bold().fontSize(12);
    // The value is a function and not a text, because this table is built in the constructor, when
    // the sale to print may not be the current one yet.
    struct Linha {
        const char* rotulo;
        double x, y;
        std::function<QString()> valor;
    };
    const std::vector<Linha> linhas = {
        {"Venda nº :", 0, 48, [=] { return v("NBOLETO"); }},
        {"Usuário:", 240, 48, [=] { return v("USUARIOCAD"); }},
        {"NF-e :", 480, 48, [=] { return v("NFE"); }},
        {"Dt venda:", 0, 64, [=] { return vd("DTVND"); }},
        {"Representante :", 240, 64, [this] { return cabecalho_.representante; }},
        {"Comprador:", 0, 80, [=] { return v("CONTATO"); }},
        {"Ped.Cliente:", 240, 80, [=] { return v("PEDIDOCLIENTE"); }},
        {"Obs.:", 480, 80, [=] { return v("OBSS1"); }},
        {"Cliente :", 0, 96, [=] { return v("CDCLIE") + QStringLiteral("-") + v("NOME"); }},
        {"CFOP", 480, 96, [=, this] { return v("CFOP") + QLatin1Char(' ') + cabecalho_.operacao; }},
        {"CNPJ/CPF:", 0, 112, [this] { return cabecalho_.clienteDocumento; }},
        {"Ins. Estadual:", 240, 112, [=] { return v("INSCEST"); }},
        {"Endereço:", 0, 128, [this] { return cabecalho_.clienteEndereco; }},
        {"End.Entrega:", 0, 144, [this] { return cabecalho_.entrega; }},
        {"End.Cobrança:", 0, 160, [this] { return cabecalho_.cobranca; }},
        {"Prazos (Dias):", 0, 176,
         [=, this] {
             QStringList p;
             // An empty term still takes its place in the join: 30 and 60 followed by two empty
             // terms give "30 60" and two more blanks, before the three that precede the payment
             // method.
             for (const char* c : {"PRAZO1", "PRAZO2", "PRAZO3", "PRAZO4"})
                 p << v(c);
             return p.join(QLatin1Char(' ')) + QStringLiteral("   ") + cabecalho_.meioPagamento;
         }},
    };
    // The value starts 104 to the right of its caption: for the column at 240 that is 344, which
    // leaves 136 before the next column at 480. A longer value can run into that column's caption.
    for (const Linha& l : linhas) {
        cab.addLabel(QString::fromUtf8(l.rotulo), l.x, l.y).bold();
        // Past the longest caption, "Representante :" in bold.
        cab.addExpression(l.valor, l.x + 104, l.y);
    }
    // Headings and item fields share no constant, so moving a column means changing both places:
    // "Descrição" is at 170 here and DESCRMERC at 170 in the detail band.
    const std::pair<const char*, double> titulos[] = {{"Ref.", 0},       {"Embalagem", 90}, {"Descrição", 170},
                                                     {"Und", 390},      {"Qtde", 425},     {"Preço R$", 480},
                                                     {"Frete", 550},    {"Total R$", 600}, {"Pedido", 672}};
    cab.addHLine(0, 200);
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 204).bold();
    cab.addHLine(0, 222);

    // The band prints once for each row of the items query. Its three text lines start at 0, 16
    // and 32 and have to fit the height of 50.
    report::Band& det = r.detail(itens_, 50);
    det.name = QStringLiteral("Detalhe");
    auto it = [this](const char* coluna) { return TextoImpressaoVenda(itens_, QLatin1String(coluna)); };
    // The item's line as the sale's grid shows it, plus its own freight at the cent.
    auto montante = [this] {
        // The line's amount comes from price, discount and quantity first, and the freight is
        // added to that result, so the discount does not touch the freight. The arithmetic stays
        // in Decimal, without the rounding errors of a double.
        Decimal v = ValorDaLinha(itens_, "PRUNIT", "DESCONTO", "QUANTIDADE");
        SomaDaLinha(v, ExatoDaLinha(itens_.fieldByName(QStringLiteral("FRETE"))));
        return v;
    };
    // The sums grow here, when the item's band is about to print, and not inside the printed
    // expressions, so evaluating an expression does not change a total. Items of 10 and 2.5 leave
    // quantidadeItens_ at 12.5 for the summary.
    det.beforePrint = [this, montante](report::Band&, bool&) {
        quantidadeItens_ += itens_.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        SomaDaLinha(valorItens_, montante());
    };
    det.addField(QStringLiteral("CDMRC"), 0, 0, 88);
    det.addField(QStringLiteral("COR"), 90, 0, 78);
    det.addField(QStringLiteral("DESCRMERC"), 170, 0, 218);
    // An item with no unit, or one made of blanks, prints as "UND".
    det.addExpression([=] { const QString u = it("UNIDADE").trimmed(); return u.isEmpty() ? QStringLiteral("UND") : u; }, 390, 0);
    det.addExpression([this] {
        const double q = itens_.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        // The main window decides how quantities are written; without one, as when the report runs
        // on its own, two decimals are used. The summary's total follows the same rule, so that
        // both look alike.
        return Frm_principal ? Frm_principal->AplicaDecimal(q) : br::number(q, 2);
    }, 470, 0).alignRight();
    det.addField(QStringLiteral("PRUNIT"), 545, 0).format(QStringLiteral(",0.00")).alignRight();
    det.addField(QStringLiteral("FRETE"), 595, 0).format(QStringLiteral(",0.00")).alignRight();
    // Inside its column, between the freight and the order: a long amount shrinks to fit.
    det.addExpression([montante] { return FormataValorDaLinha(montante()); }, 600, 0, 75).alignRight().named(QStringLiteral("Montante"));
    det.addField(QStringLiteral("NPEDIDO"), 680, 0);
    det.addExpression([=] {
        return QStringLiteral("Marca: ") + it("MARCA") + QStringLiteral("   Cód.: ") + it("CDMRCFRN") + QStringLiteral("   Palete: ")
             + it("PALET") + QStringLiteral("   Prat.: ") + it("PRAT") + QStringLiteral("   Nº Ped.: ") + it("XPED")
             + QStringLiteral("   Nº Item: ") + it("NITEMPED") + QStringLiteral("   Cfop:") + it("CFOP");
    }, 0, 16).bold();
    det.addExpression([=] { return QStringLiteral("NCM: ") + it("NCM"); }, 0, 32);

    // This band comes after the items, when quantidadeItens_ holds the whole sum, and after the
    // page heading has filled cabecalho_, whose freight type it prints.
    report::Band& sum = r.summary(150);
    sum.name = QStringLiteral("Sumario");
    sum.addExpression([this] {
        return QStringLiteral("Qtd Total Itens: ")
             + (Frm_principal ? Frm_principal->AplicaDecimal(quantidadeItens_) : br::number(quantidadeItens_, 2));
    }, 0, 4).named(QStringLiteral("QtdTotal"));
    // The products as the sale totalled them: its subtotal, before discount, freight, insurance,
    // substitution, other expenses and IPI.
    sum.addExpression([=] { return QStringLiteral("Total Produtos R$: ") + ValorImpressaoVenda(v("SUBTOTAL").toDouble()); }, 400, 4)
        .named(QStringLiteral("TotalProdutos"));
    sum.addExpression([this] { return QStringLiteral("Tipo de Frete: ") + cabecalho_.tipoFrete; }, 0, 20);
    sum.addExpression([=] { return QStringLiteral("Frete R$ ") + ValorImpressaoVenda(v("FRETE").toDouble()); }, 240, 20);
    sum.addExpression([=] { return QStringLiteral("Total R$: ") + ValorImpressaoVenda(v("TOTBOLETO").toDouble()); }, 400, 20);
    sum.addExpression([=, this] {
        QString s = QStringLiteral("Transportadora: ");
        const QVariantMap t = BuscaLinha(db_, QStringLiteral("select RAZAO, TELEFONE, CELULAR from FORNEC where CDFRN = :CDFRN"),
                                         {{QStringLiteral("CDFRN"), v("CDTRANSPORTADOR").toInt()}});
        // An empty carrier code becomes 0 in the lookup above, so the code's text is tested as
        // well: otherwise a supplier numbered 0 would be printed for a sale without a carrier.
        // When either test fails, the caption stands alone.
        if (!v("CDTRANSPORTADOR").trimmed().isEmpty() && !t.isEmpty())
            s += TextoDoMapaVenda(t, "RAZAO").trimmed() + QStringLiteral(" Tel :") + TextoDoMapaVenda(t, "TELEFONE").trimmed()
               + QStringLiteral(" Celular: ") + TextoDoMapaVenda(t, "CELULAR").trimmed();
        return s;
    }, 0, 36).named(QStringLiteral("Transportadora"));
    sum.addExpression([=, this] {
        const QVariantMap r = BuscaLinha(db_, QStringLiteral("select REGPOL, DATA1, REGMEX, DATA2 from COMPLCLI where CDCLIE = :CDCLIE"),
                                         {{QStringLiteral("CDCLIE"), v("CDCLIE").toInt()}});
        // Each registration is added only when its number is filled, and its date goes with it.
        // With one of them the line has no separator, and with none, or with no COMPLCLI row, it
        // is empty.
        QStringList partes;
        if (!TextoDoMapaVenda(r, "REGPOL").trimmed().isEmpty())
            partes << QStringLiteral("Reg.Pol. : ") + TextoDoMapaVenda(r, "REGPOL").trimmed() + QStringLiteral(" Data :")
                          + br::date(r.value(QStringLiteral("DATA1")).toDate());
        if (!TextoDoMapaVenda(r, "REGMEX").trimmed().isEmpty())
            partes << QStringLiteral("Reg.Mex. : ") + TextoDoMapaVenda(r, "REGMEX").trimmed() + QStringLiteral(" Data :")
                          + br::date(r.value(QStringLiteral("DATA2")).toDate());
        return partes.join(QStringLiteral("   "));
    }, 0, 52).named(QStringLiteral("Registros"));
    sum.addExpression([=] {
        auto peso = [&](const char* c) { return br::number(v(c).toDouble(), 3); };
        return QStringLiteral("Volumes : ") + v("QTDE") + QStringLiteral("   Especie : ") + v("ESPECIE")
             + QStringLiteral("   P.Bruto : ") + peso("PBRUTO") + QStringLiteral("   P.Líquido : ") + peso("PLIQUIDO");
    }, 0, 68);
    // The notes can be long, so they wrap within the full width of 718. The follow-up caption is
    // printed even when ACOMPANHAMENTO is empty.
    sum.addExpression([=] { return v("OBS") + QStringLiteral(" Acompanhamento : ") + v("ACOMPANHAMENTO"); }, 0, 88, 718)
        .wrap();
    // The sums are cleared again once the summary has used them, so nothing is left over between
    // printings.
    sum.afterPrint = [this](report::Band&, bool) {
        quantidadeItens_ = 0;
        valorItens_ = Decimal(0, 2);
    };
}

void TImpressaoVenda::MontaDuplicata()
{
    // As in the mirror, a reference to the member, so that the layout is stored in the object.
    report::Report& r = Duplicata;
    r.documentTitle = QStringLiteral("DUPLICATA");
    r.paper = report::Paper::A4;
    auto v = [this](const char* coluna) { return TextoImpressaoVenda(venda_, QLatin1String(coluna)); };
    // The instalment total restarts at zero, with two decimals, for each printing; otherwise a
    // second preview would add to the first one's total.
    r.beforePrint = [this](report::Report&, bool&) { somaParcelas_ = Decimal(0, 2); };

    report::Band& cab = r.pageHeader(520);
    cab.name = QStringLiteral("QRBand1");
    // The bill gathers the heading for itself, because it can be printed without the mirror ever
    // having been shown.
    cab.beforePrint = [this](report::Band&, bool&) { cabecalho_ = CabecalhoDaVenda(db_, venda_, empresa_); };
    // The fixed picture of the left margin: a plain bar.
    QImage barra(8, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    barra.fill(Qt::darkGray);
    cab.addPicture(barra, 0, 0, 12, 500);
    // The return type must be a reference: with a plain auto the item would be copied, and bold()
    // or alignRight() would change the copy and not the item in the band. The helper captures the
    // local cab by reference, so it serves only while this method runs.
    auto texto = [&](std::function<QString()> f, double x, double y) -> report::TextItem& { return cab.addExpression(std::move(f), x, y); };
    texto([this] { return cabecalho_.lojaNome; }, 20, 4).bold();
    texto([this] { return cabecalho_.lojaRua; }, 20, 22);
    texto([this] { return cabecalho_.lojaLugar; }, 20, 38);
    texto([this] { return cabecalho_.lojaTelefones; }, 20, 54);
    texto([this] { return cabecalho_.lojaCnpj; }, 480, 4);
    texto([this] { return cabecalho_.lojaInscricao; }, 480, 20);
    texto([this] { return cabecalho_.lojaEmail; }, 480, 36);
    texto([this] { return cabecalho_.lojaSite; }, 480, 52);
    cab.addLabel(QStringLiteral("DUPLICATA"), 480, 70).bold().fontSize(14);
    texto([this] { return cabecalho_.emissao; }, 718, 92).alignRight();
    // The frame ends at 718 (20 + 698), the same right limit that the issue line above and the
    // rule under the instalment headings use.
    cab.addFrame(20, 112, 698, 90);
    cab.addLabel(QStringLiteral("NF/Fatura"), 24, 116);
    cab.addLabel(QStringLiteral("nº"), 24, 132);
    texto([=] { return v("NFE"); }, 48, 132).bold();
    cab.addLabel(QStringLiteral("Fatura / Duplicata"), 160, 116);
    cab.addLabel(QStringLiteral("Valor R$"), 160, 132);
    texto([=] { return ValorImpressaoVenda(v("TOTBOLETO").toDouble()); }, 220, 132).bold();
    cab.addLabel(QStringLiteral("Duplicata"), 330, 116);
    cab.addLabel(QStringLiteral("Nº da Venda"), 330, 132);
    texto([=] { return v("NBOLETO"); }, 410, 132).bold();
    cab.addLabel(QStringLiteral("Vencimento"), 480, 116);
    cab.addLabel(QStringLiteral("vide abaixo"), 480, 132);
    cab.addFrame(590, 114, 124, 40);
    cab.addLabel(QStringLiteral("Para uso da "), 594, 118);
    cab.addLabel(QStringLiteral("Instituição Financeira"), 594, 134);
    cab.addLabel(QStringLiteral("Desconto de R$                              até          /        /"), 24, 160);
    cab.addLabel(QStringLiteral("Condições Espeiciais:"), 24, 180);
    const std::pair<const char*, double> sacado[] = {{"Nome do sacado:", 214}, {"Endereço:", 232}, {"Bairro:", 250},
                                                    {"Município:", 268},      {"Cnpj/Cpf:", 286}};
    for (const auto& [rotulo, y] : sacado)
        cab.addLabel(QString::fromUtf8(rotulo), 24, y).bold();
    texto([=] { return v("NOME"); }, 140, 214);
    texto([this] { return cabecalho_.clienteRua; }, 140, 232);
    texto([this] { return cabecalho_.clienteBairro; }, 140, 250);
    texto([this] { return cabecalho_.clienteCidade; }, 140, 268);
    texto([this] { return cabecalho_.clienteDocumento; }, 140, 286);
    cab.addLabel(QStringLiteral("Ins. Estadual "), 400, 286).bold();
    texto([=] { return v("INSCEST"); }, 500, 286);
    cab.addLabel(QStringLiteral("Valor por extenso"), 24, 310).bold();
    // The amount in words keeps to a single line from 140 to 718 (140 + 578); wrapping would push
    // it into the acknowledgement text at 350 if it grew long.
    cab.addExpression([this] { return cabecalho_.extenso; }, 140, 310, 578).wrap(false).named(QStringLiteral("Extenso"));
    cab.addLabel(QStringLiteral("Reconheço(emos) a exatidão desta FATURA DE VENDA MERCANTIL na importância acima que pagarei(emos)"),
                 24, 350);
    cab.addLabel(QStringLiteral("Em  _____/_____/_____"), 24, 390);
    cab.addLabel(QStringLiteral("Data do aceite"), 40, 406);
    cab.addLabel(QStringLiteral("_________________________________"), 400, 390);
    cab.addLabel(QStringLiteral("Assinatura do sacado"), 440, 406);
    cab.addLabel(QStringLiteral("VENCIMENTOS"), 24, 440).bold();
    const std::pair<const char*, double> colunas[] = {{"Parcela", 24}, {"Dt.Vencimento", 120}, {"Forma de Pagamento", 240}, {"Valor", 560}};
    for (const auto& [t, x] : colunas)
        cab.addLabel(QString::fromUtf8(t), x, 460).bold();
    cab.addHLine(20, 478, 698);

    report::Band& det = r.detail(parcelas_, 18);
    det.name = QStringLiteral("Parcela");
    // Each instalment is added exactly, in Decimal: 33.33, 33.33 and 33.34 make 100.00 with no
    // rounding error.
    det.beforePrint = [this](report::Band&, bool&) {
        SomaDaLinha(somaParcelas_, ExatoDaLinha(parcelas_.fieldByName(QStringLiteral("VALOR"))));
    };
    det.addField(QStringLiteral("NPARCELA"), 24, 0);
    det.addField(QStringLiteral("DTVENC"), 120, 0).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("DESCRMEIO"), 240, 0, 300);
    det.addField(QStringLiteral("VALOR"), 640, 0).format(QStringLiteral(",0.00")).alignRight();

    report::Band& sum = r.summary(80);
    sum.name = QStringLiteral("Sumario");
    // This total is the sum of the instalments listed above, while the amount in the heading is
    // the sale's TOTBOLETO. They come from different tables, so a difference between stored values
    // shows on paper.
    sum.addExpression([this] { return QStringLiteral("Total (R$): ") + FormataValorDaLinha(somaParcelas_); }, 640, 4)
        .alignRight()
        .named(QStringLiteral("TotalParcelas"));
    sum.addExpression([=] { return v("OBS"); }, 24, 24, 690).wrap();
    sum.afterPrint = [this](report::Band&, bool) { somaParcelas_ = Decimal(0, 2); };
}

// ------------------------------------------------------------------ the collection sheet

FichaCobrancaVenda FichaDaVenda(Database& db, const DataSet& venda, const DataSet& empresa)
{
    // The same heading as the mirror's is built, and the sheet takes only the client's document,
    // main address and billing address from it. Everything goes into a value, so the list can move
    // on to another sale before anything is printed.
    const CabecalhoImpressaoVenda c = CabecalhoDaVenda(db, venda, empresa);
    auto v = [&](const char* coluna) { return TextoImpressaoVenda(venda, QLatin1String(coluna)); };
    FichaCobrancaVenda f;
    f.nome = v("NOME");
    f.documento = c.clienteDocumento;
    f.endereco = c.clienteEndereco;
    f.cobranca = c.cobranca;
    // An empty sale number becomes 0, and the instalment query below then looks for sale 0.
    f.boleto = v("NBOLETO").toInt();
    f.nfe = v("NFE");
    const Field* d = venda.findField(QStringLiteral("DTVND"));
    f.data = d && !d->isNull() ? d->asDate() : QDate();
    // The payment condition is not read from the sale but from the order header that its NPEDIDO
    // names.
    f.condicao = BuscaCampoNumerico(QStringLiteral("CONDICAO"), QStringLiteral("NPEDIDO"), QStringLiteral("CABPEDVENDAS"), db,
                                    v("NPEDIDO"));
    // A query of its own, so the instalment dataset that a caller may have on screen is neither
    // closed nor moved.
    Query p(db);
    AbreParcelasImpressaoVenda(p, v("CDLOJA"), f.boleto);
    // Opening leaves the query on its first row, so the test comes before the first read; a sale
    // without instalments gives an empty list and still gets its sheet.
    for (; !p.eof(); p.next())
        f.parcelas << ParcelaFichaCobranca{p.fieldByName(QStringLiteral("DESCRMEIO")).asString(),
                                           p.fieldByName(QStringLiteral("DTVENC")).asDate(),
                                           p.fieldByName(QStringLiteral("VALOR")).asFloat()};
    return f;
}

QList<QStringList> PaginasFichaCobranca(const QString& empresa, const QList<FichaCobrancaVenda>& fichas)
{
    // The line is drawn with characters, and the columns below are aligned with blanks, so these
    // texts only line up in the fixed-pitch font that DocumentoFichaCobranca sets.
    const QString traco = QStringLiteral("          ------------------------------------------------------");
    QList<QStringList> paginas;
    QStringList pagina;
    // The counter moves by a fixed step for each sale and takes no account of how many instalments
    // it has. It decides the page break, not the position of any line.
    int contador = 3;
    for (const FichaCobrancaVenda& f : fichas) {
        // The heading stands where the position is: on a page's first line, or on the last blank
        // line of the sale before.
        const QString titulo = QStringLiteral("                       ") + empresa;
        // last() requires a list that is not empty, so the first sale of a page adds its heading
        // and the following ones write over the blank line that closed the sale before. With two
        // instalments the first sale makes 18 lines (1 + 9 + 2 + 6) and the next one adds 17.
        if (pagina.isEmpty())
            pagina << titulo;
        else
            pagina.last() = titulo;
        pagina << QStringLiteral(" ") << QStringLiteral("Nome do cliente:  ") + f.nome
               << QStringLiteral("C.N.P.J.:         ") + f.documento << QStringLiteral("Endereço:     ") + f.endereco
               << QStringLiteral("End.Cobranca: ") + f.cobranca
               << QStringLiteral("Espelho Nº: ") + QString::number(f.boleto) + QStringLiteral("     NF-e: ") + f.nfe
                      + QStringLiteral("     Dt.Espelho: ") + br::date(f.data)
               << QStringLiteral("Condição Pagto: ") + f.condicao
               << QStringLiteral("          Meio de Pagamento              Vencimento        Valor") << traco;
        double soma = 0;
        for (const ParcelaFichaCobranca& p : f.parcelas) {
            pagina << QStringLiteral("          ") + TFrm_principal::AjustaStr(p.meio, 20) + QStringLiteral("           ")
                          + br::date(p.vencimento) + QStringLiteral("      ") + ValorImpressaoVenda(p.valor);
            soma += p.valor;
        }
        // The closing blank line is the place that the next sale's heading takes over; without it
        // the heading would replace the line of equal signs.
        pagina << traco << QStringLiteral("                                         Total:          ") + ValorImpressaoVenda(soma)
               << QString() << QString() << QStringLiteral("         =====================================================")
               << QStringLiteral(" ");
        // From 3 the counter goes to 22, 41 and 60. Only the last is above 58, so a page closes
        // after its third sale and the counter starts again at 3: seven sales give pages of three,
        // three and one.
        contador += 19;
        if (contador > 58) {
            paginas << pagina;
            pagina.clear();
            contador = 3;
        }
    }
    // Only a page begun and not yet closed is added here. After exactly three or six sales the
    // list is already empty, so no blank page follows, and an empty input gives no pages.
    if (!pagina.isEmpty())
        paginas << pagina;
    return paginas;
}

report::Document DocumentoFichaCobranca(const QList<QStringList>& paginas)
{
    report::Document doc;
    doc.title = QStringLiteral("Ficha Cobrança");
    // Page size and positions are in millimetres: 210 by 297 is A4.
    doc.paper = QSizeF(210, 297);
    QFont fonte(fontes::familiaReal(QStringLiteral("Courier New"), true), 10);
    // If the wanted family is missing, the hint and the fixed pitch ask Qt for a monospaced
    // substitute, without which the columns made of blanks would drift.
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    doc.font = fonte;
    // Printer units of 1/600 inch: the first page starts 46 below the top, the margin is four
    // letters "a", each line the font's height and 5 more below the one before.
    const double unidade = 25.4 / 600;
    const QFontMetricsF metricas(fonte);
    const double pixelMm = 25.4 / 96;   // the metrics' pixels
    // Font pixels and printer units are both turned into millimetres before they are added. With a
    // font height of 16 pixels, 16 × 25.4 / 96 is 4.233 and 5 units are 0.212, so lines are 4.445
    // apart.
    const double altura = metricas.height() * pixelMm + 5 * unidade;
    const double margem = 4 * metricas.horizontalAdvance(QLatin1Char('a')) * pixelMm;
    int numero = 0;
    for (const QStringList& linhas : paginas) {
        report::Page p;
        p.number = ++numero;
        p.size = doc.paper;
        report::PrintedBand banda;
        banda.name = QStringLiteral("Ficha");
        banda.rect = QRectF(0, 0, 210, 297);
        // Only page 1 has the offset, 46 × 25.4 / 600 or about 1.95 mm; later pages start at the
        // very top.
        const double inicio = numero == 1 ? 46 * unidade : 0;
        for (int i = 0; i < linhas.size(); ++i) {
            report::TextBox t;
            // Each line's place comes from its index, so an empty line still takes its full
            // height. The width is what remains of the 210 to the right of the margin.
            t.rect = QRectF(margem, inicio + i * altura, 210 - margem, altura);
            t.text = linhas[i];
            // The text is handed over as one ready line, with no breaking to the width, because a
            // broken line would overlap the one below it.
            t.lines = QStringList{linhas[i]};
            t.lineHeight = altura;
            t.font = fonte;
            banda.texts.push_back(t);
        }
        p.bands.push_back(banda);
        doc.pages.push_back(p);
    }
    return doc;
}

// A variable and not a plain function, so another output can be assigned in its place. The result
// of printDocument is passed on for the caller to tell whether printing worked.
std::function<bool(const report::Document&)> ImprimeFichaCobranca = [](const report::Document& doc) {
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // The orientation is set before printing starts, as the document's pages are laid out upright.
    impressora.setPageOrientation(QPageLayout::Portrait);
    return report::printDocument(doc, impressora);
};
