/*
 * Turns the coded columns of a product's tax row into lists an editor can offer and back into
 * stored codes, and writes the rows that go with a product. The lists come from shared texts: a
 * register set, and a price set derived from it. In both, the code is the leading characters of an
 * item's text. The writing functions run their statements in the transaction the caller passes and
 * leave its end to the caller. A new product's code comes from a counter, advanced until no
 * product has the number.
 */
#include "products/Mercad.h"

#include "core/Contadores.h"
#include "core/ErroAplicacao.h"
#include "core/ParametrosLoja.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <stdexcept>

namespace {

// The first character of each text is the stored code and equals the item's position, 0 to 8.
// MercadListasImposto relies on that order when it takes the first eight items for CLASSIPI and
// rewrites positions 6 and 7.
QStringList MercadItensOrigem()
{
    return {
        QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3 a 5"),
        QStringLiteral("1 - Estrangeira - Importação direta, exceto a indicada no código 6"),
        QStringLiteral("2 - Estrangeira - Adquirida no mercado interno exceto a indicada no código 7"),
        QStringLiteral("3 - Nacional, mercadoria ou bem com conteúdo de Importação superior a 40%"),
        QStringLiteral("4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
                       "básicos de que tratam as legislações citadas nos ajustes"),
        QStringLiteral("5 - Nacional, mercadoria ou bem com conteúdo de Importação inferior ou igual a 40%"),
        QStringLiteral("6 - Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX"),
        QStringLiteral("7 - Estrangeira - Adquirida no mercado interno, sem similar nacional"),
        QStringLiteral("8 - Nacional, mercadoria ou bem com conteúdo de Importação superior a 70%"),
    };
}

// Order and spacing both matter. The eleven two-digit codes come first because CST is cut from
// them with mid(0, 11). Each code fills three characters, blank included, so left(3) gives "00 "
// for position 0 and "101" for position 11.
QStringList MercadItensSituacaoIcms()
{
    return {
        QStringLiteral("00  - Tributada integralmente"),
        QStringLiteral("10  - Tributada com cobrança do ICMS p/ substituicao tributaia"),
        QStringLiteral("20  - Com reducao de base de calculo"),
        QStringLiteral("30  - Isenta ou nao tributada c/ cobrança de ICMS p/ substituição tributária"),
        QStringLiteral("40  - Isenta"),
        QStringLiteral("41  - Não Tributada"),
        QStringLiteral("50  - Suspensao"),
        QStringLiteral("51  - Com deferimento"),
        QStringLiteral("60  - ICMS cobrado ant.  p/  substrituicao tributaria"),
        QStringLiteral("70  - Com redução da base de calculo e cobrança de ICMS p/ substituição tributaria"),
        QStringLiteral("90  - Outros"),
        QStringLiteral("101 -Tributada com permissao de credito"),
        QStringLiteral("102 -Tributada sem permissao de credito"),
        QStringLiteral("103 -Isenção do ICMS para faixa de receita bruta"),
        QStringLiteral("201 -Tributada com permissao de credito e com cobrança do ICMS por substituicao tributaria"),
        QStringLiteral("202 -Tributada sem permissao de credito e com cobrança do ICMS por substituicao tributaria"),
        QStringLiteral("203 -Isenção do ICMS para faixa de receita bruta e com cobrança do ICMS por substituica "
                       "tributaria"),
        QStringLiteral("300 -Imune: Classificam-se neste codigo as operacoes praticadas por optantes contempladas "
                       "com imunidade do ICMS."),
        QStringLiteral("400 -Nao tributada"),
        QStringLiteral("500 -ICMS cobrado anteriormente por substituicao tributaria (substituido) ou por antecipacao"),
        QStringLiteral("900 -Outros"),
    };
}

// No item has code 05, so a code cannot be worked out from its position: position 3 holds "04",
// position 4 holds "06" and position 8 holds "99".
QStringList MercadItensPisCofins()
{
    return {
        QStringLiteral("01 - Operação tributável  - Base de cálculo = valor da operação Alíquota Normal  "
                       "(Cumulativo/Não Cumulativo)"),
        QStringLiteral("02 - Operação tributável  - Base de cálculo = valor da operação (Alíquota diferenciada)"),
        QStringLiteral("03 - Operação tributável  - Base de cálculo =  quantidade vendida x alíquota por unidade de "
                       "produto)"),
        QStringLiteral("04 - Operação tributável  - Tributação monofásica - (Alíquota zero)"),
        QStringLiteral("06 - Operação tributável  - Aliquota zero"),
        QStringLiteral("07 - Operação isenta de contribuição"),
        QStringLiteral("08 - Operação sem incidência da contribuição"),
        QStringLiteral("09 - Operação com suspensão da Contribuição"),
        QStringLiteral("99 - Outras operações"),
    };
}

QList<CodigosImposto> MercadListasImposto()
{
    // mid copies codes 0 to 7 and leaves out 8. The replacements below change only the wording of
    // two items; each must still begin with its code, since that one character is what gets
    // stored.
    QStringList classesIpi = MercadItensOrigem().mid(0, 8);
    classesIpi[6] = QStringLiteral("6 - Estrangeira - Importação direta, sem simila rnacional, constante em lista da CAMEX");
    classesIpi[7] = QStringLiteral("7 - estrangeira - Adquirida no mercado interno, sem similar nacional");
    QStringList cst = MercadItensSituacaoIcms().mid(0, 11);
    cst[1] = QStringLiteral("10  - Tributada com cobrança do ICMS p/ substituicao tributaria");
    // ESPECIETRIB and CST draw on the same texts but cut them at different widths, so the item
    // "00" is stored with a trailing blank by the first and without one by the second.
    return {
        {QStringLiteral("TIPOSUBST"), 1,
         {QStringLiteral("0 - Não sujeito a Substituição Tributária"),
          QStringLiteral("1 - Substituto Tributário (Indústria, Importador)"),
          QStringLiteral("2 - Contribuinte Substituído (Distribuidor, Atacadista)"),
          QStringLiteral("3 - Substituto Tributário (Apenas para operações dentro do Estado)"),
          QStringLiteral("4 - Contribuinte Substituído (Apenas para operações dentro do Estado)")}},
        {QStringLiteral("ORIGMERC"), 1, MercadItensOrigem()},
        {QStringLiteral("CLASSIPI"), 1, classesIpi},
        {QStringLiteral("ESPECIETRIB"), 3, MercadItensSituacaoIcms()},
        {QStringLiteral("CST"), 2, cst},
        {QStringLiteral("ICMSMOD"), 1,
         {QStringLiteral("0 - Margem valor agregado (%)"), QStringLiteral("1 - Pauta (Valor)"),
          QStringLiteral("2 - Preço tabelado máximo (Valor)"), QStringLiteral("3 - Valor da operação")}},
        {QStringLiteral("TRIBIPI"), 1,
         {QStringLiteral("0 - Com recolhimento de IPI"), QStringLiteral("1 - Sem recolhimento de IPI")}},
        {QStringLiteral("TIPOPIS"), 2, MercadItensPisCofins()},
        {QStringLiteral("ESPECIECOFINS"), 2, MercadItensPisCofins()},
    };
}

// Works on copies of the register's lists, so a change there reaches these too, except for origin
// and IPI class, whose items are replaced whole. CST is dropped, and asking
// ListaCodigosImpostoPreco for it therefore throws.
QList<CodigosImposto> MercadListasImpostoPreco()
{
    const QStringList origem{QStringLiteral("0 - Fabricação nacional"), QStringLiteral("1 - Importação direta"),
                             QStringLiteral("2 - Importada adquirida no mercado interno")};
    QList<CodigosImposto> listas;
    for (const CodigosImposto& l : MercadListasImposto()) {
        if (l.coluna == QLatin1String("CST"))
            continue;
        listas << l;
        if (l.coluna == QLatin1String("ORIGMERC") || l.coluna == QLatin1String("CLASSIPI"))
            listas.back().itens = origem;
    }
    return listas;
}

// The result refers to an element of `listas`, so the caller must pass a list that outlives it;
// both callers pass a function-local static. Column names match in either case.
const CodigosImposto& MercadListaDe(const QList<CodigosImposto>& listas, const QString& coluna)
{
    for (const CodigosImposto& l : listas)
        if (l.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return l;
    throw std::invalid_argument("coluna sem lista de códigos: " + coluna.toStdString());
}

} // namespace

const CodigosImposto& ListaCodigosImpostoPreco(const QString& coluna)
{
    // Built at the first call and kept until the program ends, which is what keeps the returned
    // reference valid.
    static const QList<CodigosImposto> listas = MercadListasImpostoPreco();
    return MercadListaDe(listas, coluna);
}

const CodigosImposto& ListaCodigosImposto(const QString& coluna)
{
    static const QList<CodigosImposto> listas = MercadListasImposto();
    return MercadListaDe(listas, coluna);
}

QString CodigoDoItemImposto(const CodigosImposto& lista, int indice)
{
    // The -1 that ItemDoCodigoImposto returns for no match is accepted here and gives an empty
    // code, so the two functions can be chained.
    if (indice < 0 || indice >= lista.itens.size())
        return {};
    return lista.itens[indice].left(lista.largura);
}

int ItemDoCodigoImposto(const CodigosImposto& lista, const QString& codigo)
{
    // Both sides are trimmed because the stored code may carry the padding of a wider list. In
    // ESPECIETRIB "101" gives 11, while in CST, which has two-digit codes only, it gives -1.
    const QString procurado = codigo.trimmed();
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < lista.itens.size(); ++i)
        if (lista.itens[i].left(lista.largura).trimmed() == procurado)
            return i;
    return -1;
}

bool NumeracaoAutomaticaProdutos(Transaction& transacao, const QString& loja)
{
    return LeParametrosLoja(transacao, loja).prodAutomatico == QLatin1String("0");
}

QString NovoCodigoProduto(Transaction& transacao)
{
    // One query serves every round: it is closed, given the next number and opened again. With the
    // counter at 41 and products 42 and 43 already there, the rounds try 42, 43 and 44, and "44"
    // is returned.
    Query existe(transacao.database(), transacao);
    existe.setSql(QStringLiteral("select first 1 1 from MERCAD where CDMRC = :CDMRC"));
    for (;;) {
        const QString codigo = QString::number(AvancaContador(transacao, QStringLiteral("SEQPROD")));
        existe.close();
        existe.setParam(QStringLiteral("CDMRC"), codigo);
        existe.open();
        if (existe.eof())
            return codigo;
    }
}

// A product without store rows is no error: the update then matches nothing and the count is not
// looked at.
void DefineStatusLojasProduto(Transaction& transacao, const QString& cdmrc, const QString& status)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update MERLOJ set STATUS = :STATUS where CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("STATUS"), status);
    q.setParam(QStringLiteral("CDMRC"), cdmrc);
    q.execSql();
}

void GravaImpostoProduto(Transaction& transacao, const ImpostoProduto& imposto)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select first 1 1 from IMPOSTOMERC where CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("CDMRC"), imposto.cdmrc);
    q.open();
    // Whether a row exists now is compared with whether one was shown. A new product inserts or
    // updates by `existe` alone, with no guard. An alteration that showed a row updates under the
    // guard of `lido`; one that showed none inserts, or is refused if a row has appeared.
    const bool existe = !q.eof();
    q.close();
    const bool mostrado = imposto.alteracao && imposto.lido && imposto.lido->Guardado();
    // Shown without a tax row, the product has one now: another workstation wrote it meanwhile.
    if (imposto.alteracao && !mostrado && existe)
        throw ErroDeEntrada(RegistroLido::MensagemAlterado());
    // The row shown is updated even when it is gone: its guard then tells it was deleted.
    GravaLinhaCadastro(transacao, {QStringLiteral("IMPOSTOMERC"), {QStringLiteral("CDMRC")}, {imposto.cdmrc},
                                   !existe && !mostrado, imposto.valores, mostrado ? imposto.lido : nullptr});
}

// Tries the update first and inserts only when it touched no row, so no separate lookup is needed.
// The insert gives CAMINHOFICHA an empty text, which the delete below treats as no data sheet.
void GravaFotoProduto(Transaction& transacao, const QString& cdmrc, const QString& caminho)
{
    const QString foto = caminho.trimmed();
    Query q(transacao.database(), transacao);
    auto executa = [&](const char* sql) {
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("CDMRC"), cdmrc);
        // The CAMINHOFOTO parameter is set only when there is a path, because the two statements
        // run without one do not have it in their text.
        if (!foto.isEmpty())
            q.setParam(QStringLiteral("CAMINHOFOTO"), foto);
        q.execSql();
        return q.rowsAffected();
    };
    if (!foto.isEmpty()) {
        if (executa("update FOTOSPRODUTOS set CAMINHOFOTO = :CAMINHOFOTO where CDMRC = :CDMRC") == 0)
            executa("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO, CAMINHOFICHA) values (:CDMRC, :CAMINHOFOTO, '')");
        return;
    }
    // Without a photo the row stays only for the data sheet it still names.
    executa("delete from FOTOSPRODUTOS where CDMRC = :CDMRC and coalesce(trim(CAMINHOFICHA), '') = ''");
    // Reaches only a row the delete left, one that names a data sheet; when the row is gone it
    // changes nothing.
    executa("update FOTOSPRODUTOS set CAMINHOFOTO = '' where CDMRC = :CDMRC");
}
