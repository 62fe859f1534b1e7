/*
 * Stores, loads and deletes purchase quotes (CABORCCOMPRA with its items in MERCORCCOMPRA) and
 * lays out a quote as a printable supply authorisation. The functions work in the transaction they
 * are handed and none commits, so the caller decides whether the work stays. Saving writes the
 * header first, then replaces the item rows under its number. Deletion asks the same refusal
 * question a caller can ask beforehand, this time with the quote locked. The sheet is built from
 * the stored rows, so unsaved edits do not appear on it.
 */
#include "purchases/OrcamentosCompra.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "db/BrLocale.h"

#include <algorithm>

namespace {

// A term typed as a whole number of days, null when empty; anything else is refused with its name.
QVariant PrazoOrcCompra(const QString& texto, int indice)
{
    // Blanks around the text are dropped first, so a field holding only spaces counts as empty and
    // is stored as null, not as 0 days.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // toInt returns 0 on failure as well as for a typed "0"; only the flag tells the two apart.
    bool ok = false;
    const int dias = t.toInt(&ok);
    if (!ok)
        throw ErroDeEntrada(QStringLiteral("O %1º prazo não é um número de dias: ").arg(indice) + t + QLatin1Char('.'));
    return dias;
}

} // namespace

// Number 0 means a new quote: it gets its number here and is inserted; any other number updates
// that row. Either way the number is returned, so the caller learns the one just given. Freight
// and terms are parsed before the first write, so a bad text throws with nothing changed.
int GravaOrcamentoCompra(Transaction& t, int numero, const CabecalhoOrcamentoCompra& c,
                         const QList<LinhaOrcamentoCompra>& linhas)
{
    // The map's keys serve as both column names and parameter names of the statements below, so a
    // further header column needs just an entry here. An invalid date is stored as null.
    QVariantMap p{{QStringLiteral("CDLOJA"), c.loja},
                  {QStringLiteral("CDFRN"), c.fornecedor},
                  {QStringLiteral("CDTRANSP"), c.transportador},
                  {QStringLiteral("OBS"), c.obs},
                  {QStringLiteral("DTORCA"), c.data.isValid() ? QVariant(c.data) : QVariant()}};
    // Dots count as thousands separators and are taken out before the number is read: "1.234,56"
    // goes on as "1234,56".
    const QString frete = RemoveCaractere(c.frete.trimmed(), QStringLiteral("."));
    // An empty freight is stored as 0, unlike an empty term, which becomes null.
    if (frete.isEmpty()) {
        p[QStringLiteral("FRETE")] = 0;
    } else {
        const std::optional<double> valor = br::leNumero(frete);
        // The message gets the freight as typed, dots included, so that the user recognises it.
        if (!valor)
            throw ErroDeEntrada(br::mensagemNumeroInvalido(c.frete));
        p[QStringLiteral("FRETE")] = *valor;
    }
    // Each of the twelve columns is written on every save; a position absent from the list reads
    // as an empty text and so clears its column. The index is shifted by one: position 0 goes to
    // PRAZO1.
    for (int i = 0; i < 12; ++i)
        p[QStringLiteral("PRAZO%1").arg(i + 1)] = PrazoOrcCompra(c.prazos.value(i), i + 1);
    // Taken before NORCA joins the map: the update must not set its own key. The insert asks for
    // the keys again, once the number is in.
    const QStringList colunas = p.keys();
    if (numero == 0) {
        Query g(t.database(), t);
        // A Firebird generator works outside transaction control: two workstations cannot draw the
        // same number, and a save rolled back leaves a gap. RDB$DATABASE has a single row, so the
        // number advances once.
        g.setSql(QStringLiteral("select gen_id(GEN_ORCCOMPRA, 1) as NUMERO from RDB$DATABASE"));
        g.open();
        numero = g.fieldByName(QStringLiteral("NUMERO")).asInteger();
        g.close();
        p[QStringLiteral("NORCA")] = numero;
        ExecutaSql(t, insertStatement(QStringLiteral("CABORCCOMPRA"), p.keys()), p);
    } else {
        // Runs before the update and over the same columns, while the row does not yet hold this
        // save's values.
        c.lido.Confere(t, colunas);
        // The key goes under its own parameter name, apart from those of the columns being set.
        p[QStringLiteral("OLD_NORCA")] = numero;
        ExecutaSql(t, updateStatement(QStringLiteral("CABORCCOMPRA"), colunas, {QStringLiteral("NORCA")}), p);
    }
    // Items are not compared one by one: the old rows all go and the list is written afresh, so a
    // line removed on screen disappears here. An empty list leaves the quote without items; for a
    // new number there is nothing to delete.
    ExecutaSql(t, QStringLiteral("delete from MERCORCCOMPRA where NORCA = :NORCA"), {{QStringLiteral("NORCA"), numero}});
    // The item number comes from the line, not from its position in the list, and it fixes the
    // order on reading. The description is not stored, since loading takes it from the product.
    for (const LinhaOrcamentoCompra& l : linhas)
        ExecutaSql(t,
                   QStringLiteral("insert into MERCORCCOMPRA (NORCA, SEQCADASTRO, CDMRC, COR, QTDE) "
                                  "values (:NORCA, :SEQCADASTRO, :CDMRC, :COR, :QTDE)"),
                   {{QStringLiteral("NORCA"), numero},
                    {QStringLiteral("SEQCADASTRO"), l.item},
                    {QStringLiteral("CDMRC"), l.produto},
                    {QStringLiteral("COR"), l.cor},
                    {QStringLiteral("QTDE"), l.quantidade}});
    return numero;
}

// Gives the lines in item number order, or an empty list when the quote has none. The left join
// keeps a line whose product is no longer in MERCAD, only without a description.
QList<LinhaOrcamentoCompra> CarregaItensOrcamentoCompra(Transaction& t, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select m.*, d.DESCRMERC from MERCORCCOMPRA m left join MERCAD d on d.CDMRC = m.CDMRC "
                            "where m.NORCA = :NORCA order by m.SEQCADASTRO"));
    q.setParam(QStringLiteral("NORCA"), numero);
    QList<LinhaOrcamentoCompra> linhas;
    // The query is opened in the loop's first clause, so an empty result skips the body straight
    // away.
    for (q.open(); !q.eof(); q.next()) {
        LinhaOrcamentoCompra l;
        l.item = q.fieldByName(QStringLiteral("SEQCADASTRO")).asInteger();
        l.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
        l.cor = q.fieldByName(QStringLiteral("COR")).asString();
        l.descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
        l.quantidade = q.fieldByName(QStringLiteral("QTDE")).asFloat();
        linhas << l;
    }
    return linhas;
}

// Returns the reason the quote must stay, or an empty text when no purchase order names it. Only
// the lowest order number is quoted: with orders 12 and 15 the message names 12. It takes no lock,
// so the answer can be outdated by the time the user confirms; the deletion therefore asks again.
QString RecusaExclusaoOrcamentoCompra(Transaction& t, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select first 1 NPEDIDO from CABPEDFORN where NORCA = :NORCA order by NPEDIDO"));
    q.setParam(QStringLiteral("NORCA"), numero);
    q.open();
    if (q.eof())
        return {};
    return QStringLiteral("Este orçamento está no pedido de compra ") + q.fieldByName(QStringLiteral("NPEDIDO")).asString() +
           QStringLiteral(". Exclusão não permitida.");
}

// Throws ErroDeEntrada with the refusal's text before deleting anything. A number that does not
// exist locks nothing and deletes nothing, without an error.
void ExcluiOrcamentoCompra(Transaction& t, int numero)
{
    // The quote locked until the commit, then its orders read again: one that names it since the
    // question was asked keeps the quote and its items.
    Query trava(t.database(), t);
    // Firebird locks a row as it is fetched and holds the lock until the transaction ends, so
    // closing the query does not release it.
    trava.setSql(QStringLiteral("select NORCA from CABORCCOMPRA where NORCA = :NORCA with lock"));
    trava.setParam(QStringLiteral("NORCA"), numero);
    trava.open();
    trava.close();
    const QString recusa = RecusaExclusaoOrcamentoCompra(t, numero);
    if (!recusa.isEmpty())
        throw ErroDeEntrada(recusa);
    // Items go before their header, so that no item row is ever left pointing to a missing quote.
    ExecutaSql(t, QStringLiteral("delete from MERCORCCOMPRA where NORCA = :NORCA"), {{QStringLiteral("NORCA"), numero}});
    ExecutaSql(t, QStringLiteral("delete from CABORCCOMPRA where NORCA = :NORCA"), {{QStringLiteral("NORCA"), numero}});
}

// ------------------------------------------------------------------ the supply authorisation

namespace {

// One party of the sheet (the current store, the quote's store or its supplier), by the names of
// the sheet's texts.
struct ParteAutorizacao {
    // `estado` is the state's code and `descricaoEstado` its name: the heading prints the code,
    // the parties' blocks the name.
    QString razao, cnpj, inscricao, rua, complemento, numero, bairro, cidade, estado, descricaoEstado, cep, telefone, fax,
        email;
};

// Runs a query with one parameter, `chave`, and copies its first row. The SQL must return every
// column read below under exactly these names, hence the aliases RUA, UF, NOMEBAIRRO and
// NOMECIDADE in the callers. Without a row all texts stay empty, and the sheet prints its labels
// with nothing after them.
ParteAutorizacao LeParteAutorizacao(Transaction& t, const QString& sql, const QString& chave, const QVariant& valor)
{
    Query q(t.database(), t);
    q.setSql(sql);
    q.setParam(chave, valor);
    q.open();
    ParteAutorizacao p;
    if (q.eof())
        return p;
    auto f = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
    p.razao = f("RAZAO");
    p.cnpj = f("CGC");
    p.inscricao = f("INSCEST");
    p.rua = f("RUA");
    p.complemento = f("COMPLEMENTO");
    p.numero = f("NUMERO");
    p.bairro = f("NOMEBAIRRO");
    p.cidade = f("NOMECIDADE");
    p.estado = f("UF");
    p.descricaoEstado = f("DESCREST");
    p.cep = f("CEP");
    p.telefone = f("TELEFONE");
    p.fax = f("FAX");
    p.email = f("EMAIL");
    return p;
}

// Left joins keep the store's row when its neighbourhood, city or state has no match; those texts
// then come out empty.
ParteAutorizacao LojaAutorizacao(Transaction& t, const QString& loja)
{
    return LeParteAutorizacao(t,
                              QStringLiteral("select L.RAZAO, L.CGC, L.INSCEST, L.ENDERECO as RUA, L.COMPLEMENTO, L.NUMERO, "
                                             "B.BAIRRO as NOMEBAIRRO, C.CIDADE as NOMECIDADE, L.ESTADO as UF, E.DESCREST, "
                                             "L.CEP, L.TELEFONE, L.FAX, L.EMAIL from LOJA L "
                                             "left join BAIRRO B on B.CODBAI = L.CODBAI left join CIDADE C on C.CODCID = L.CODCID "
                                             "left join ESTADO E on E.CDEST = L.ESTADO where L.CDLOJA = :CDLOJA"),
                              QStringLiteral("CDLOJA"), loja);
}

// A blank number stays blank instead of going through the formatter.
QString FoneAutorizacao(const QString& t)
{
    return t.trimmed().isEmpty() ? QString() : FormataTelefone(t.trimmed());
}

QString CnpjAutorizacao(const QString& t)
{
    return t.trimmed().isEmpty() ? QString() : FormataCnpj(t.trimmed());
}

} // namespace

// Builds the sheet from top to bottom in fixed rows, except that the footer moves down with the
// number of items. An unknown quote gives back a default sheet, with no tab name and no cells set.
// Cells are touched several times (bold, then borders, then text), which relies on `poe` returning
// the cell already at that position.
PlanilhaOrcamento MontaAutorizacaoFornecimento(Transaction& t, int numero, const QString& loja)
{
    PlanilhaOrcamento p;
    Query o(t.database(), t);
    o.setSql(QStringLiteral("select * from CABORCCOMPRA where NORCA = :NORCA"));
    o.setParam(QStringLiteral("NORCA"), numero);
    o.open();
    if (o.eof())
        return p;
    // Reads a header column as trimmed text, so a column holding only blanks counts as empty in
    // the tests below.
    auto doOrcamento = [&o](const QString& c) { return o.fieldByName(c).asString().trimmed(); };
    p.aba = QStringLiteral("AF %1").arg(numero);
    p.fontePadrao = QStringLiteral("Arial");
    p.tamanhoPadrao = 7.5;
    p.larguras = {{QLatin1Char('A'), 6}, {QLatin1Char('B'), 13}, {QLatin1Char('C'), 6}, {QLatin1Char('D'), 5},
                  {QLatin1Char('E'), 45}, {QLatin1Char('F'), 10}, {QLatin1Char('I'), 5}, {QLatin1Char('J'), 5},
                  {QLatin1Char('K'), 6}};

    // Sets only the value, leaving the cell's bold and borders as they are, and returns the cell
    // so that the column titles can also set their centring.
    auto texto = [&p](int linha, char coluna, const QString& valor) -> CelulaPlanilha& {
        CelulaPlanilha& c = p.poe(linha, QLatin1Char(coluna));
        c.valor = valor;
        return c;
    };
    // Horizontal rules are top borders only, so a block is closed from the row beneath it: the
    // rule under row 5 is the top of row 6.
    auto topo = [&p](int linha, char de, char ate) {
        for (char c = de; c <= ate; ++c)
            p.poe(linha, QLatin1Char(c)).bordaTopo = true;
    };
    // Both end rows are included: 1 to 4 marks four cells.
    auto direita = [&p](int de, int ate, char coluna) {
        for (int l = de; l <= ate; ++l)
            p.poe(l, QLatin1Char(coluna)).bordaDireita = true;
    };
    // The whole head of the sheet is bold; the few plain cells are set back below.
    for (int l = 1; l <= 60; ++l)
        for (char c = 'A'; c <= 'K'; ++c)
            p.poe(l, QLatin1Char(c)).negrito = true;

    // Two stores may differ here: `empresa`, the one passed in, heads the sheet, while `entrega`,
    // the one stored in the quote, fills the billing and delivery block.
    const ParteAutorizacao empresa = LojaAutorizacao(t, loja);
    const ParteAutorizacao entrega = LojaAutorizacao(t, doOrcamento(QStringLiteral("CDLOJA")));
    const ParteAutorizacao fornecedor = LeParteAutorizacao(
        t,
        QStringLiteral("select F.RAZAO, F.CGC, F.INSCEST, F.ENDERECO as RUA, F.COMPLEMENTO, F.NUMERO, B.BAIRRO as NOMEBAIRRO, "
                       "C.CIDADE as NOMECIDADE, F.CDUF as UF, E.DESCREST, F.CEP, F.TELEFONE, F.FAX, F.EMAIL from FORNEC F "
                       "left join BAIRRO B on B.CODBAI = F.CDBAI left join CIDADE C on C.CODCID = F.CDCID "
                       "left join ESTADO E on E.CDEST = F.CDUF where F.CDFRN = :CDFRN and F.TIPO = 'F'"),
        QStringLiteral("CDFRN"), o.fieldByName(QStringLiteral("CDFRN")).value());

    // Heading (rows 1 to 5).
    topo(2, 'A', 'K');
    topo(6, 'A', 'K');
    texto(1, 'A', empresa.razao);
    texto(2, 'A', empresa.rua + QStringLiteral(", ") + empresa.complemento.trimmed() + QStringLiteral(", nº ") +
                      empresa.numero.trimmed() + QStringLiteral("  ") + empresa.bairro + QStringLiteral("  ") + empresa.cidade +
                      QStringLiteral(" - ") + empresa.estado.trimmed() + QStringLiteral("  -") + QStringLiteral(" CEP ") +
                      empresa.cep.trimmed());
    texto(3, 'A', QStringLiteral("CNPJ: ") + CnpjAutorizacao(empresa.cnpj) + QStringLiteral("     Incrição Estadual: ") +
                      empresa.inscricao);
    texto(4, 'A', QStringLiteral("Telefax: ") + FoneAutorizacao(empresa.telefone) + QStringLiteral("     E-Mail: ") +
                      empresa.email);
    direita(1, 4, 'E');
    texto(1, 'F', QStringLiteral("AUTORIZAÇÃO DE FORNECIMENTO"));
    texto(2, 'F', QStringLiteral("Comprador: "));
    QStringList prazos;
    // Empty terms are skipped, so 30, empty and 60 print as "30, 60".
    for (int i = 1; i <= 12; ++i) {
        const QString prazo = doOrcamento(QStringLiteral("PRAZO%1").arg(i));
        if (!prazo.isEmpty())
            prazos << prazo;
    }
    // The first term alone decides what is printed: when PRAZO1 is empty the quote's OBS takes the
    // place of the list.
    texto(3, 'F', QStringLiteral("Prazo de entrega: ") +
                      (doOrcamento(QStringLiteral("PRAZO1")).isEmpty() ? o.fieldByName(QStringLiteral("OBS")).asString()
                                                                      : prazos.join(QStringLiteral(", "))));
    QString transportadora;
    // Carriers share the table FORNEC with the suppliers and are told apart by TIPO, 'T' against
    // 'F'. A null or unknown carrier leaves only the label.
    if (!o.fieldByName(QStringLiteral("CDTRANSP")).isNull()) {
        Query tr(t.database(), t);
        tr.setSql(QStringLiteral("select FANTASIAFORNEC from FORNEC where CDFRN = :CDFRN and TIPO = 'T'"));
        tr.setParam(QStringLiteral("CDFRN"), o.fieldByName(QStringLiteral("CDTRANSP")).value());
        tr.open();
        if (!tr.eof())
            transportadora = tr.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString();
    }
    texto(4, 'F', QStringLiteral("Transportadora: ") + transportadora);
    topo(5, 'I', 'K');
    direita(1, 4, 'I');
    texto(1, 'J', QStringLiteral("AF Nº: ") + QString::number(numero));
    texto(2, 'J', QStringLiteral("Data:"));
    texto(3, 'J', QStringLiteral("Frete:"));
    texto(4, 'J', QStringLiteral("Tel:"));
    for (char c : {'J', 'K'})
        direita(1, 4, c);
    topo(5, 'A', 'K');
    topo(7, 'A', 'K');

    // The parties (rows 6 to 12): the supplier at the left, the quote's store at the right.
    texto(6, 'A', QStringLiteral("FORNECEDOR"));
    texto(6, 'F', QStringLiteral("FATURAMENTO/ENTREGA/COBRANÇA"));
    // Holds references, not copies; both parties are locals that outlive the loop. Each block has
    // a main column and a second one for the neighbourhood on row 9.
    const struct {
        const ParteAutorizacao& parte;
        char coluna;
        char colunaBairro;
    } partes[] = {{fornecedor, 'A', 'D'}, {entrega, 'F', 'H'}};
    for (const auto& x : partes) {
        const ParteAutorizacao& e = x.parte;
        texto(7, x.coluna, QStringLiteral("Razão: ") + e.razao);
        texto(8, x.coluna, QStringLiteral("CNPJ: ") + CnpjAutorizacao(e.cnpj) + QStringLiteral("     Incrição Estadual: ") +
                               e.inscricao);
        texto(9, x.coluna, QStringLiteral("Endereço: ") + e.rua + QStringLiteral(", ") + e.complemento.trimmed() +
                               QStringLiteral(", nº ") + e.numero.trimmed());
        texto(9, x.colunaBairro, QStringLiteral("Bairro: ") + e.bairro);
        texto(10, x.coluna, QStringLiteral("Cidade: ") + e.cidade + QStringLiteral(" UF: ") + e.descricaoEstado.trimmed() +
                                QStringLiteral(" CEP: ") + e.cep.trimmed());
        texto(11, x.coluna, QStringLiteral("Telefone: ") + FoneAutorizacao(e.telefone) + QStringLiteral("    FAX: ") +
                                FoneAutorizacao(e.fax));
    }
    // Row 12 is outside the loop because the two blocks differ there: e-mail at the left, fax at
    // the right.
    texto(12, 'A', QStringLiteral("E-Mail: ") + fornecedor.email + QStringLiteral(" Vendedor:"));
    texto(12, 'F', QStringLiteral("Fax: ") + FoneAutorizacao(entrega.fax));
    topo(13, 'A', 'K');
    direita(6, 12, 'E');
    direita(6, 12, 'K');
    topo(14, 'A', 'K');

    // Notes and column titles (rows 14 to 19).
    texto(14, 'A', QStringLiteral("Notas: 1 - ESTE PEDIDO NÃO PODERÁ SER USADO PARA EMITIR DUPLICATAS, SER NEGOCIADO, DADO "
                                  "COMO GARANTIA E ETC. PARA "));
    texto(15, 'A', QStringLiteral("            BANCOS OU QUAISQUER INSTITUIÇÕIES FINANCEIRAS "));
    texto(16, 'A', QStringLiteral("          2 - PARA ACEITE DOS PRODUTOS É OBRIGATÓRIO CONSTAR EM SUA N.F., O CÓDIGO DOS "
                                  "PRODUTOS E O NÚMERO DESTA A.F.."));
    topo(17, 'A', 'K');
    for (char c : {'J', 'K'})
        direita(14, 16, c);
    topo(18, 'A', 'K');
    // Rows here are absolute sheet rows, unlike the footer's table. A title in two parts takes
    // rows 18 and 19 of its column. The specification title is not centred but pushed along by its
    // leading spaces.
    const struct {
        int linha;
        char coluna;
        const char* texto;
        bool centro;
    } titulos[] = {{18, 'A', "Item ", true},          {18, 'B', "Código ", true},       {19, 'B', "Produto ", true},
                   {18, 'C', "Qtd", true},            {18, 'D', "Unid", true},
                   {18, 'E', "                                        Especificação   ", false},
                   {18, 'F', "Preço ", true},         {19, 'F', "Unitário R$ ", true}, {18, 'G', "Preço ", true},
                   {19, 'G', "Total R$ ", true},      {18, 'H', "Classif", true},      {19, 'H', "Fiscal R$ ", true},
                   {18, 'I', "  ALIQUOTA", false},    {19, 'I', "ICMS", true},         {19, 'J', "IPI/ISS", true},
                   {18, 'K', "VALOR", true},          {19, 'K', "IPI", true}};
    for (const auto& x : titulos)
        texto(x.linha, x.coluna, QString::fromUtf8(x.texto)).centro = x.centro;
    for (char c = 'A'; c <= 'K'; ++c)
        direita(18, 19, c);
    topo(20, 'A', 'K');

    // The items from row 20, the item area ruled to row 39 at least.
    Query i(t.database(), t);
    i.setSql(QStringLiteral("select m.SEQCADASTRO, m.CDMRC, m.QTDE, d.CDUND, d.DESCRMERC from MERCORCCOMPRA m "
                            "left join MERCAD d on d.CDMRC = m.CDMRC where m.NORCA = :NORCA order by m.SEQCADASTRO"));
    i.setParam(QStringLiteral("NORCA"), numero);
    // Advances with the query, so after the loop it is the first row below the items, from which
    // the footer's place is worked out.
    int linha = 20;
    for (i.open(); !i.eof(); i.next(), ++linha) {
        // Captures the row by reference and passes item number and quantity as numbers, not text,
        // so the cells keep numeric values.
        auto poe = [&](char coluna, const QVariant& valor, bool centro) {
            CelulaPlanilha& c = p.poe(linha, QLatin1Char(coluna));
            c.valor = valor;
            c.centro = centro;
        };
        poe('A', i.fieldByName(QStringLiteral("SEQCADASTRO")).asInteger(), true);
        poe('B', i.fieldByName(QStringLiteral("CDMRC")).asString(), true);
        poe('C', i.fieldByName(QStringLiteral("QTDE")).asFloat(), true);
        poe('D', i.fieldByName(QStringLiteral("CDUND")).asString(), true);
        poe('E', i.fieldByName(QStringLiteral("DESCRMERC")).asString(), false);
    }
    // First row after the item area. Three items end with `linha` at 23, so L is 40 and rows 23 to
    // 39 stay blank but ruled; 25 items give 45, and the footer moves down five rows.
    const int L = std::max(linha, 40);
    for (char c = 'A'; c <= 'K'; ++c)
        direita(20, L - 1, c);
    topo(L, 'A', 'K');

    // The footer (rows L + 1 to L + 5).
    for (char c : {'K', 'B', 'D', 'E', 'F', 'G'})
        direita(L + 1, L + 5, c);
    // Together with the rule on L, this one frames row L as an empty band between items and
    // footer.
    topo(L + 1, 'A', 'K');
    topo(L + 2, 'A', 'D');
    topo(L + 3, 'A', 'B');
    // Gives each of the five total lines, from Sub_Total to Total Pedido, its own rule across F
    // and G.
    for (int r = L + 1; r <= L + 5; ++r)
        topo(r, 'F', 'G');
    topo(L + 6, 'A', 'K');
    // Rows are offsets from L: with L at 40, the entry for row 1 lands on row 41.
    const struct {
        int linha;
        char coluna;
        const char* texto;
    } rodape[] = {{1, 'A', "Cond. Pag:"},
                  {1, 'E', "* Confirmar o recebimento desta A.F."},
                  {1, 'F', "Sub_Total"},
                  {1, 'H', "Comprador:"},
                  {2, 'A', "Dados Bancários:"},
                  {2, 'C', "Tipo Oper:"},
                  {2, 'E', "* Obedecer o estipulado nesta A.F."},
                  {2, 'F', "Desconto"},
                  {3, 'A', "Banco:"},
                  {3, 'C', "Nº Banco "},
                  {3, 'E', "* Sujeito a conferência quantitativa e qualitativa em nossa fábrica."},
                  {3, 'F', "Valor IPI/ISS"},
                  {3, 'H', "Aprovação:"},
                  {4, 'A', "Agência:"},
                  {4, 'C', "Conta "},
                  {4, 'E', "* Em caso de devolução o frete correrá por conta do fornecedor"},
                  {4, 'F', "Enc. Fin. %"},
                  {5, 'A', "Favorecido: "},
                  {5, 'F', "Total Pedido"},
                  {5, 'H', "Data:"}};
    for (const auto& x : rodape)
        texto(L + x.linha, x.coluna, QString::fromUtf8(x.texto));
    // The plain cells mentioned at the bold pass. This has to come after that pass, which would
    // otherwise turn them bold again.
    p.poe(L + 2, QLatin1Char('C')).negrito = false;
    for (int r = L + 3; r <= L + 5; ++r)
        for (char c = 'A'; c <= 'D'; ++c)
            p.poe(r, QLatin1Char(c)).negrito = false;
    return p;
}
