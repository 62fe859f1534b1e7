/*
 * Writes the text records of a layout 2.00 note: the identification and issuer block, one block
 * per item, and the closing notices. A writer first checks its store's address and each item's
 * ICMS code, then fills items from the product rows, adds its own quantity, price, rate and CFOP,
 * and emits them one at a time. The ICMS code selects both the record and the sums it feeds. Those
 * sums accumulate in an object the caller owns and passes to each item, so it must start at zero
 * for each note.
 */
#include "fiscal/nfe/Layout200Nfe.h"

#include "core/ErroAplicacao.h"
#include "core/BuscaCampo.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"


namespace nfe {

// The fields are positional: each vazio() holds the place of a field these notes leave empty, and
// removing one would shift every field after it.
RegistroNfe RegistroB200(const IdentificacaoNfe200& v)
{
    RegistroNfe b(QStringLiteral("B"));
    b.texto(v.cUF).vazio().texto(v.natOp).fixo(v.indPag).fixo(QStringLiteral("55")).fixo(QStringLiteral("0"));
    b.fixo(v.nNF).fixo(v.dEmi).fixo(v.dSaiEnt).vazio().fixo(v.tpNF).texto(v.cMunFG);
    b.fixo(QStringLiteral("1")).fixo(QStringLiteral("1")).vazio().fixo(QStringLiteral("1")).fixo(QStringLiteral("1"));
    return b.fixo(QStringLiteral("3")).fixo(QStringLiteral("2.2.14"));
}

// The identification is taken by value, so the codes looked up here go into the record and not
// back to the caller. B is added before the issuer's records.
void EmitenteNfe200(ArquivoNfe& a, Database& db, const QVariantMap& loja, const QString& cfop, IdentificacaoNfe200 b)
{
    b.cUF = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db, TextoNfe(loja, "ESTADO"));
    // Cut first, trimmed after: a blank that the cut at 35 leaves at the end goes too.
    b.natOp = BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db, cfop).left(35).trimmed();
    b.cMunFG = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db,
                                  TextoNfe(loja, "CODCID"));
    a.adiciona(RegistroB200(b));
    a.adiciona(RegistroC(loja, TextoNfe(loja, "TP1"), true));
    a.adiciona(RegistroC02(loja));
    a.adiciona(RegistroC05(db, loja, false));
}

// Quantity, price, discount, ICMS rate, CFOP and substitution rate keep their defaults. A "202"
// item therefore needs its aliquotaSt set by the writer, since at 0 the retained substitution
// comes out as zero.
ItemNfe200 ProdutoDaLinhaNfe200(const QVariantMap& linha, const QVariantMap& loja)
{
    ItemNfe200 v;
    v.codigo = TextoNfe(linha, "CDMRC");
    v.descricao = TextoNfe(linha, "DESCRMERC");
    v.ncm = TextoNfe(linha, "NCM");
    v.unidade = TextoNfe(linha, "CDUND");
    v.situacao = TextoNfe(linha, "ESPECIETRIB");
    v.origem = TextoNfe(linha, "ORIGMERC");
    v.custo = NumeroDaLinha(linha, "CUSTO");
    v.icmsStUnitario = NumeroDaLinha(linha, "VLRICMSST");
    v.baseStUnitaria = NumeroDaLinha(linha, "CUSTOSUBST");
    v.percentualCredito = NumeroDaLinha(loja, "PERCENTUAL");
    v.pis = TextoNfe(linha, "TIPOPIS");
    v.cofins = TextoNfe(linha, "ESPECIECOFINS");
    return v;
}

// Only the first character after trimming counts, so "1.918" and "1918" both give "0" and "5.102"
// gives "1". An empty CFOP gives "1".
QString TipoNotaDoCfop(const QString& cfop)
{
    const QString c = cfop.trimmed();
    return c.startsWith(u'1') || c.startsWith(u'2') || c.startsWith(u'3') ? QStringLiteral("0") : QStringLiteral("1");
}

void ConfereEnderecoLojaNfe200(Database& db, const QString& loja, const QVariantMap& lojaRow)
{
    // Inner joins: a store whose district or city has no row yields no line at all, so one
    // emptiness test covers both.
    const QVariantMap endereco = BuscaLinha(db, QStringLiteral("select b.CODBAI, c.CODCID from LOJA l join BAIRRO b on "
                                                               "b.CODBAI = l.CODBAI join CIDADE c on c.CODCID = l.CODCID "
                                                               "where l.CDLOJA = :CDLOJA"),
                                            {{QStringLiteral("CDLOJA"), loja}});
    if (endereco.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A loja %1 (%2) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")
                                .arg(loja, AparadoNfe(lojaRow, "FANTASIA")));
}

// Call it for each item with the same grupo202 that is later given to EscreveItemNfe200: both
// resolve the code through SubgrupoDoCodigo, and a different value could pass a code here that
// gets no record there.
void ConfereIcmsNfe200(const QString& situacao, const QString& produto, const QString& descricao, Grupo202 grupo202)
{
    const SubgrupoIcms s = SubgrupoDoCodigo(situacao, grupo202 == Grupo202::ComIpi);
    // Layout 2.00 as these notes write it has no record for "10" (N03).
    if (s == SubgrupoIcms::Nenhum || s == SubgrupoIcms::N03)
        throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) tem a situação tributária do ICMS \"%3\", para a qual a "
                                           "Nf-e não tem registro: a Nf-e não foi gerada.")
                                .arg(AparaControles(produto), AparaControles(descricao), AparaControles(situacao)));
}

RegistroNfe EscreveItemNfe200(ArquivoNfe& a, int n, const ItemNfe200& v, SomasItens200& somas, Grupo202 grupo202)
{
    const double q = v.quantidade;
    const double desconto = v.descontoUnitario * q;
    somas.descontos += desconto;
    const QString total = DecimalNfe(q * v.preco);

    a.adiciona(RegistroNfe(QStringLiteral("H")).fixo(QString::number(n)));
    ProdutoINfe p;
    p.codigo = v.codigo.trimmed();
    // Same order as for the nature of the operation: the cut at 100 characters comes before the
    // trim, so no blank is left at the end.
    p.descricao = v.descricao.left(100).trimmed();
    p.ncm = v.ncm;
    // The register's dotted form loses its dot: "5.102" is written "5102".
    p.cfop = QString(v.cfop).remove(QLatin1Char('.'));
    p.unidade = v.unidade;
    p.quantidade = QuatroCasasNfe(q);
    p.valor = QuatroCasasNfe(v.preco);
    p.total = total;
    // Without a discount the field stays as ProdutoINfe starts it, instead of carrying a written
    // zero.
    if (desconto > 0)
        p.desconto = DecimalNfe(desconto);
    const RegistroNfe i = RegistroI(p);
    a.adiciona(i);
    a.adiciona(RegistroNfe(QStringLiteral("M")));
    a.adiciona(RegistroNfe(QStringLiteral("N")));

    const QString taxa = AliquotaNfe(v.aliquota);
    // The base is the items' value less the discount the I record declares.
    const double base = BaseIcmsNfe(q, v.preco, v.descontoUnitario, 0);
    const QString baseTexto = DecimalNfe(base);
    // Computed from the unrounded base, not from baseTexto; only the result is rounded to the
    // cent.
    const QString icmsTexto = ValorIcmsNfe(base, v.aliquota);
    const QString codigo = v.situacao.trimmed();
    switch (SubgrupoDoCodigo(v.situacao, grupo202 == Grupo202::ComIpi)) {
    // The item's own ICMS is only deducted here. It is neither written in this record nor added to
    // baseIcms and valorIcms. With a base of 100.00, a substitution rate of 18 and an own rate of
    // 12, st is "6.00".
    case SubgrupoIcms::N10f: {
        // The substitution rate on the item's base, less the ICMS of the note's own rate.
        const QString st = ValorStLiquidoNfe(base, v.aliquotaSt, icmsTexto);
        a.adiciona(RegistroN10f({v.origem, baseTexto, AliquotaNfe(v.aliquotaSt), st}, LayoutNfe::V200));
        // The sums read back the written text, so two bases of 10.004 add 20.00, as their records
        // show, and not 20.01.
        somas.baseSt += baseTexto.toDouble();
        somas.valorSt += st.toDouble();
        break;
    }
    case SubgrupoIcms::N06:
        a.adiciona(RegistroN06({v.origem, codigo}, LayoutNfe::V200));
        break;
    case SubgrupoIcms::N08:
        a.adiciona(RegistroN08({v.origem, codigo, DecimalNfe(v.custo * q), DecimalNfe(v.icmsStUnitario * q)}, LayoutNfe::V200));
        break;
    case SubgrupoIcms::N10c:
        a.adiciona(RegistroN10c({v.origem, v.situacao, DecimalNfe(v.percentualCredito),
                                 DecimalNfe(q * v.preco * v.percentualCredito / 100)}));
        break;
    case SubgrupoIcms::N10d:
        a.adiciona(RegistroN10d({v.origem, v.situacao}));
        break;
    case SubgrupoIcms::N10:
        a.adiciona(RegistroN10({v.origem, codigo, baseTexto, taxa, icmsTexto}, LayoutNfe::V200));
        somas.baseIcms += baseTexto.toDouble();
        somas.valorIcms += icmsTexto.toDouble();
        break;
    case SubgrupoIcms::N02: {
        IcmsN02 r{v.origem, codigo, baseTexto, taxa, icmsTexto};
        // The FCP fields are left empty, so the record would end after the value; this asks for
        // the closing "|" that layout 2.00 has there.
        r.fechado = true;
        a.adiciona(RegistroN02(r, LayoutNfe::V200));
        somas.baseIcms += baseTexto.toDouble();
        somas.valorIcms += icmsTexto.toDouble();
        break;
    }
    case SubgrupoIcms::N10g: {
        // The product keeps the retained base and ICMS of one unit, as for N08.
        IcmsN10g r{v.origem, codigo, DecimalNfe(v.baseStUnitaria * q), DecimalNfe(v.icmsStUnitario * q)};
        r.vazioAposCodigo = true;
        a.adiciona(RegistroN10g(r, LayoutNfe::V200));
        break;
    }
    // If the check was skipped, the item would go out with its N record and no ICMS line after it.
    case SubgrupoIcms::N03:
    case SubgrupoIcms::Nenhum:
        break;   // refused by ConfereIcmsNfe200 before the note is built
    }

    // PIS and COFINS on the net amount they are computed on, under the product's own code.
    const double liquido = q * (v.preco - v.descontoUnitario);
    // Two passes over one net amount: 2 units at 10.00 with 1.00 off each give 18.00 for both
    // taxes. Empty lines of a group are not written, and each tax adds the value its group reports
    // as written to its own sum.
    for (PisCofinsNfe::Tributo tributo : {PisCofinsNfe::Pis, PisCofinsNfe::Cofins}) {
        const PisCofinsNfe g = GrupoPisCofins(tributo, tributo == PisCofinsNfe::Pis ? v.pis : v.cofins, liquido);
        for (const RegistroNfe& r : g.linhas)
            if (!r.linhaVazia())
                a.adiciona(r);
        (tributo == PisCofinsNfe::Pis ? somas.pis : somas.cofins) += g.valorEscrito;
    }
    return i;
}

RegistroNfe RegistroZ200()
{
    return RegistroNfe(QStringLiteral("Z")).vazio().texto(AvisoConsumidorRj() + QLatin1Char(' ') + AvisoAssembleiaRj());
}

} // namespace nfe
