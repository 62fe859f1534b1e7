/*
 * Turns a document already read into a `NotaDocumentoNfe` into the lines of its import file, and
 * helps writers fill that struct from rows. A writer starts the note, fills in recipient and
 * items, then hands it to the builder, which repeats the refusals before writing its first line.
 * Each item goes through `EscreveItem`, which appends its records and leaves its figures, read
 * back from their written form, in one `ValoresItemNfe`. Those figures feed both the totals and
 * the fiscal books' record, so the three agree. The order in which records are added is their
 * order in the file.
 */
#include "fiscal/nfe/NotaDocumentoNfe.h"

#include "core/BuscaCampo.h"
#include "core/ErroAplicacao.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

namespace notadocumentonfe {

// A figure as its record writes it, for the totals.
void Guarda(Decimal& campo, const QString& escrito)
{
    // Parsing the text back, rather than keeping the double it came from, makes the totals add
    // exactly what a reader of the file sees on the items.
    campo = DecimalEscritoNfe(escrito);
}

// Gives back the Simples credit the item grants.
Decimal EscreveItem(ArquivoNfe& a, const NotaDocumentoNfe& nota, RegimeNfe regime, int n, const ItemDocumentoNfe& v,
                    ValoresItemNfe& somas, std::vector<RegistroNfe>* itens)
{
    // The figures come from one of two sources. With `declarado` they are the shares of the
    // earlier note; without it they are worked out from quantity, price, discount and rate. The
    // caller hands in a fresh `somas`, and what a branch doesn't set stays at its default there.
    const LayoutNfe layout = a.layout();
    const double q = v.quantidade;
    // An amount of zero cents becomes an empty text, so the optional field is left blank instead
    // of being written as zero.
    const auto opcional = [](const Decimal& d) { return EmCentavosNfe(d) == 0 ? QString() : TextoDecimalNfe(d); };
    const QString total = v.declarado ? TextoDecimalNfe(v.declarado->vProd) : DecimalNfe(q * v.preco);
    const QString desconto = v.declarado ? opcional(v.declarado->vDesc) : DecimalOuVazio(q * v.descontoUnitario);
    Guarda(somas.vProd, total);
    Guarda(somas.vDesc, desconto);

    a.adiciona(RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(n)).vazio());
    ProdutoINfe p;
    p.layout = layout;
    p.codigo = v.codigo.trimmed();
    // The NF-e's own literal for goods without a barcode, written here for each item whatever its
    // product is.
    p.gtin = QStringLiteral("SEM GTIN");
    // Trimmed again after the cut, since character 120 may fall on a space.
    p.descricao = AparaControles(v.descricao).left(120).trimmed();
    p.ncm = v.ncm;
    p.cfop = v.cfop;
    p.unidade = v.unidade.trimmed();
    // Only the written quantity and price are rounded to four places; an undeclared total was
    // worked out above from the unrounded values.
    p.quantidade = QuatroCasasNfe(q);
    p.valor = QuatroCasasNfe(v.preco);
    p.total = total;
    p.desconto = desconto;
    // Freight, insurance and other expenses exist only as declared shares. An item without them
    // leaves these fields blank and adds nothing to their totals.
    if (v.declarado) {
        p.frete = opcional(v.declarado->vFrete);
        p.seguro = opcional(v.declarado->vSeg);
        p.outras = opcional(v.declarado->vOutro);
        Guarda(somas.vFrete, p.frete);
        Guarda(somas.vSeg, p.seguro);
        Guarda(somas.vOutro, p.outras);
    }
    // Kept in a variable because the same record goes to the file and, when asked for, back to the
    // caller.
    const RegistroNfe i = RegistroI(p);
    a.adiciona(i);
    if (itens)
        itens->push_back(i);
    // The approximate taxes its own note declared, in their share.
    const bool tributos = v.declarado && EmCentavosNfe(v.declarado->vTotTrib) > 0;
    // M is written even when there are no approximate taxes, with its field blank.
    a.adiciona(RegistroNfe(QStringLiteral("M")).fixo(tributos ? TextoDecimalNfe(v.declarado->vTotTrib) : QString()));
    if (tributos)
        somas.vTotTrib = v.declarado->vTotTrib;
    a.adiciona(RegistroNfe(QStringLiteral("N")));

    // The base is the item's value as written less its written discount, or the base its own note
    // declared.
    const double liquido = total.toDouble() - desconto.toDouble();
    // Example without declared figures: 2 units at 50.00 with 5.00 off each give a total of
    // 100.00, a discount of 10.00 and a base of 90.00, so 18% yields 16.20 of ICMS. A blank
    // discount text converts to 0.
    EntradaIcmsNfe e;
    e.origem = v.origem;
    // The builder has already run this same call on the item, and only its unit has changed since,
    // so a code without a record is refused before the file has a line.
    e.codigo = CodigoIcmsDoItemDocumentoNfe(nota, v);
    e.subgrupo = SubgrupoIcmsDoCodigo(regime, e.codigo);
    // The declared base may differ from value less discount, so it's taken as it stands; `liquido`
    // below still carries the plain net value.
    e.base = v.declarado ? v.declarado->vBC : DecimalEscritoNfe(DecimalNfe(liquido));
    e.aliquota = v.aliquota;
    e.icms = v.declarado ? v.declarado->vICMS : ValorDaAliquotaNfe(e.base, v.aliquota);
    // The substitution its own note declared, in its share; else the rate on the item's base less
    // its own ICMS.
    e.baseSt = v.declarado ? v.declarado->vBCST : e.base;
    if (v.declarado)
        e.valorSt = v.declarado->vST;
    e.aliquotaSt = v.aliquotaSt;
    e.liquido = DecimalEscritoNfe(DecimalNfe(liquido));
    e.percentualCredito = NumeroDaLinha(nota.loja, "PERCENTUAL");
    e.retido = RetidoAntesDoProdutoNfe(q, v.baseStUnitaria, v.icmsStUnitario, v.aliquotaSt);
    // The FCP is written only from declared figures: a rate in `aliquotaFcp` alone, with no
    // declared amount, produces nothing.
    if (v.declarado && EmCentavosNfe(v.declarado->vFCP) > 0) {
        e.percentualFcp = AliquotaNfe(v.aliquotaFcp);
        e.valorFcp = TextoDecimalNfe(v.declarado->vFCP);
    }
    const IcmsDoItemNfe icms = GrupoIcmsDoItemNfe(e, layout);
    AdicionaIcmsDoItemNfe(a, icms, somas);

    // PIS and COFINS on the item's value as written, less its written discount: the share of what
    // its own note declared, where it did.
    for (PisCofinsNfe::Tributo tributo : {PisCofinsNfe::Pis, PisCofinsNfe::Cofins}) {
        const bool pis = tributo == PisCofinsNfe::Pis;
        // The optional tells a declared zero from no declaration at all: a declared 0.00 is passed
        // on as a value, while `nullopt` leaves the tax to be worked out on `liquido`.
        const std::optional<double> declarado =
            v.declarado ? std::optional<double>((pis ? v.declarado->vPIS : v.declarado->vCOFINS).toDouble()) : std::nullopt;
        const PisCofinsNfe g = GrupoPisCofins(tributo, pis ? v.pis : v.cofins, liquido, declarado);
        // Blank records are skipped, so an item without a PIS or COFINS code adds no empty line.
        // The total takes the value the group wrote, or zero when it can't be converted.
        for (const RegistroNfe& r : g.linhas)
            if (!r.linhaVazia())
                a.adiciona(r);
        (tributo == PisCofinsNfe::Pis ? somas.vPIS : somas.vCOFINS) =
            Decimal::fromDouble(g.valorEscrito, 2).value_or(CentavosNfe(0));
    }

    // The IPI that goes back with the goods: the returned-tax group, which the free issuer's layout
    // splits into UA and UA03.
    const QString ipi = DecimalNfe(v.ipiDevolvido);
    // The test is on the written amount, so an IPI that rounds to zero opens no group.
    if (ipi.toDouble() > 0) {
        // The share returned is capped at 100: 40 stays 40, and 120 is written as 100.
        const QString percentual = DecimalNfe(v.percentualDevolvido > 100 ? 100 : v.percentualDevolvido);
        if (layout == LayoutNfe::V400Simples) {
            a.adiciona(RegistroNfe(QStringLiteral("UA")).fixo(percentual));
            a.adiciona(RegistroNfe(QStringLiteral("UA03")).fixo(ipi));
        } else {
            a.adiciona(RegistroNfe(QStringLiteral("UA")).fixo(percentual).fixo(ipi));
        }
        Guarda(somas.vIPIDevol, ipi);
    }
    // The credit goes back to the caller because it is stated once, for the whole note, in the
    // text of Z.
    return icms.credito;
}

} // namespace notadocumentonfe

LayoutNfe LayoutDaLojaNfe(const QVariantMap& loja)
{
    return LayoutDoEscritor(EscritorDaLojaNfe(loja));
}

QString CodigoIcmsDoItemDocumentoNfe(const NotaDocumentoNfe& nota, const ItemDocumentoNfe& item)
{
    const RegimeNfe regime = RegimeDaLoja(nota.loja);
    // A code of blanks counts as none. The check, the ICMS record and the fiscal books' entry all
    // take the code from this function, so they can't disagree on it.
    const QString declarado = item.codigoDeclarado.trimmed();
    if (!declarado.isEmpty()) {
        // Written as declared, never decided again by the rule; only a code the regime has no record
        // for is refused.
        if (SubgrupoIcmsDoCodigo(regime, declarado) == SubgrupoIcms::Nenhum)
            throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) foi declarado na sua nota com a situação tributária do "
                                               "ICMS \"%3\", para a qual a Nf-e de uma loja %4 não tem registro: a Nf-e não "
                                               "foi gerada.")
                                    .arg(AparaControles(item.codigo), AparaControles(item.descricao), declarado,
                                         regime == RegimeNfe::Simples ? QStringLiteral("do Simples Nacional")
                                                                      : QStringLiteral("do regime normal ou acima do sublimite")));
        return declarado;
    }
    // The rule is told whether the recipient's indicator is "1", an ICMS contributor, so the same
    // product can get another code for another recipient.
    return CodigoIcmsDoItemNfe(regime, item.especieTrib, item.cst, nota.destinatario.indicador.trimmed() == QLatin1String("1"),
                               item.cfop, item.codigo, item.descricao);
}

NotaDocumentoNfe InicioNotaDocumentoNfe(const QVariantMap& loja, const QVariantMap& cabecalho, const QString& numero,
                                        const RelogioNfe* relogio)
{
    // The clock is read once here, and that moment later dates both the B record and the fiscal
    // books' entry. Purpose, direction, freight and the rest keep the struct's defaults until the
    // writer sets them.
    RelogioNfe relogioDaEstacao;
    NotaDocumentoNfe n;
    n.loja = loja;
    n.cfop = TextoNfe(cabecalho, "CFOP");
    n.numero = numero;
    n.emissao = (relogio ? *relogio : relogioDaEstacao).agora();
    return n;
}

QString TipoDaNotaDoCfopNfe(const QString& cfop)
{
    // "1202" gives "0" and "5202" gives "1"; a blank CFOP also gives "1".
    const QString c = cfop.trimmed();
    const bool entrada = c.startsWith(QLatin1Char('1')) || c.startsWith(QLatin1Char('2')) || c.startsWith(QLatin1Char('3'));
    return entrada ? QStringLiteral("0") : QStringLiteral("1");
}

QString ModalidadeFreteNfe(const QVariantMap& cabecalho)
{
    // A blank CONTAFRETE gives "1" too. The "9" of a note without freight is never returned here;
    // it stands only where the writer leaves the struct's default.
    return TextoNfe(cabecalho, "CONTAFRETE") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

void ConfereNotaDocumentoNfe(Database& db, const NotaDocumentoNfe& nota)
{
    // Both joins are inner, so one missing row, district or city, is enough to leave the result
    // empty.
    const QString loja = TextoNfe(nota.loja, "CDLOJA");
    const QVariantMap endereco = BuscaLinha(db, QStringLiteral("select b.CODBAI, c.CODCID from LOJA l join BAIRRO b on "
                                                               "b.CODBAI = l.CODBAI join CIDADE c on c.CODCID = l.CODCID "
                                                               "where l.CDLOJA = :CDLOJA"),
                                            {{QStringLiteral("CDLOJA"), loja}});
    if (endereco.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A loja %1 (%2) não tem o bairro ou a cidade no cadastro: a Nf-e não foi gerada.")
                                .arg(loja, AparadoNfe(nota.loja, "FANTASIA")));
    // Called only for its refusal; the code it returns is dropped and asked for again when the
    // item is written.
    for (const ItemDocumentoNfe& item : nota.itens)
        CodigoIcmsDoItemDocumentoNfe(nota, item);
}

ArquivoNfe MontaNotaDocumentoNfe(Database& db, const NotaDocumentoNfe& nota, std::vector<RegistroNfe>* itens,
                                 FichaEfdNfe* ficha)
{
    using namespace notadocumentonfe;
    // Has to come first: a refusal here leaves no half-built file and nothing added to `ficha`.
    ConfereNotaDocumentoNfe(db, nota);
    ArquivoNfe a(LayoutDaLojaNfe(nota.loja));
    InicioNfe(a);
    const RegimeNfe regime = RegimeDaLoja(nota.loja);
    const QString ufLoja = AparadoNfe(nota.loja, "ESTADO");

    IdentificacaoNfe b;
    b.layout = a.layout();
    b.cUF = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db, ufLoja);
    // The nature of the operation is the CFOP's description in OPFISCAL, cut to the 60 characters
    // the NF-e allows.
    b.natOp = AparaControles(
        BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db, nota.cfop).left(60));
    b.nNF = nota.numero;
    b.dhEmi = DataHoraNfe(nota.emissao);
    b.tpNF = nota.tpNF;
    const QString ufDestino = nota.destinatario.endereco.uf.trimmed();
    // From SP to SP, or with no state on the recipient, the operation is internal ("1"); from SP
    // to RJ it is interstate ("2"). The foreign value "3" is never written.
    b.idDest = ufDestino.isEmpty() || ufDestino == ufLoja ? QStringLiteral("1") : QStringLiteral("2");
    b.cMunFG = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db,
                                  TextoNfe(nota.loja, "CODCID"));
    b.finNFe = nota.finNFe;
    b.indFinal = nota.indFinal;
    b.indPres = nota.indPres;
    a.adiciona(RegistroB400(b));
    // One BA02 per returned note, right after B, to which the references belong.
    for (const QString& chave : nota.referencias)
        a.adiciona(RegistroNfe(QStringLiteral("BA02")).texto(ChaveAcessoNfe(chave)));

    a.adiciona(RegistroC(nota.loja, CrtDoRegime(regime), true));
    a.adiciona(RegistroC02(nota.loja));
    a.adiciona(RegistroC05(db, nota.loja, true));

    const DestinatarioDocumentoNfe& d = nota.destinatario;
    a.adiciona(RegistroE400(d.nome, d.indicador, d.inscricao, d.email));
    // Exactly one identity record is written: a person's carries the CPF, everyone else's the
    // CNPJ, even when both are filled in.
    a.adiciona(d.pessoa ? RegistroE03(d.cpf) : RegistroE02(d.cnpj));
    a.adiciona(RegistroE05(db, d.endereco).fecha());

    std::vector<ValoresItemNfe> valores;
    // Summed as whole cents so that many items don't build up floating-point error: 1.10 and 2.20
    // add as 110 + 220 = 330.
    qint64 credito = 0;
    int n = 0;
    // The item is a copy because its unit is replaced while the caller's note stays const.
    for (ItemDocumentoNfe item : nota.itens) {
        // The unit every note of the store writes for the product.
        item.unidade = UnidadeDoProdutoNfe(db, item.codigo, item.embalagem, item.unidade);
        // The entry must exist before `EscreveItem` fills it through `valores.back()`; the fiscal
        // books' entry then reads the same figures, so it has to be added after that call.
        valores.emplace_back();
        credito += EmCentavosNfe(EscreveItem(a, nota, regime, ++n, item, valores.back(), itens));
        if (ficha)
            ficha->adiciona(ItemEmitidoEscritoNfe(
                {n, item.codigo, item.unidade, item.cfop, item.origem,
                 CodigoIcmsDoItemDocumentoNfe(nota, item), item.quantidade,
                 item.preco, item.aliquota, item.aliquotaFcp, item.aliquotaSt},
                valores.back()));
    }
    // The header fields are copied from the note as written, so the books show the same direction
    // and freight as the file.
    if (ficha) {
        // A document's note goes without payment, out or in on the day it is issued.
        ficha->emissao = nota.emissao.date();
        ficha->saida = nota.emissao.date();
        ficha->operacao = nota.tpNF;
        ficha->pagamento = QStringLiteral("9");
        ficha->frete = nota.modFrete;
    }

    // Every total the sum of its field over the items as written, vNF by the layout's formula.
    const TotaisNfe t = TotaisDosItensNfe(valores);
    a.adiciona(RegistroNfe(QStringLiteral("W")));
    a.adiciona(RegistroW02(t, a.layout()));

    a.adiciona(RegistroNfe(QStringLiteral("X")).fixo(nota.modFrete));
    // The freight mode in X is written either way; only the carrier's records depend on there
    // being one.
    if (!nota.transporte.isEmpty())
        RegistrosTransportadorNfe(a, db, nota.transporte);
    RegistrosSemPagamentoNfe(a);
    // The state's notices only for a store of that state.
    const QString avisos = AvisosDoEstadoNfe(AparadoNfe(nota.loja, "ESTADO"));
    // An optant's note states it as its sales do.
    const QString simples = DeclaracaoSimplesNfe(regime != RegimeNfe::Normal, CentavosNfe(credito).toDouble(),
                                                 NumeroDaLinha(nota.loja, "PERCENTUAL"));
    // The order is the document's own text, the Simples statement, then the state's notices. Empty
    // parts are left out so that no doubled spaces remain.
    QStringList partes;
    for (const QString& parte : {AparaControles(nota.informacao), simples, avisos})
        if (!parte.isEmpty())
            partes << parte;
    // The cut comes after joining, so the limit covers the whole text, and an excess is lost from
    // the end, where the notices stand.
    a.adiciona(RegistroNfe(QStringLiteral("Z")).vazio().texto(partes.join(QLatin1Char(' ')).left(5000)));
    return a;
}

DestinatarioDocumentoNfe DestinatarioClienteNfe(const QVariantMap& c)
{
    DestinatarioDocumentoNfe d;
    d.nome = AparadoNfe(c, "NOME");
    // Set before the indicator, which is worked out from it and from the state registration.
    d.pessoa = TextoNfe(c, "TIPO") == QLatin1String("F");
    d.inscricao = TextoNfe(c, "INSCEST");
    d.indicador = IndicadorIeNfe(TextoNfe(c, "INDIEDEST"), d.pessoa, d.inscricao);
    d.email = AparadoNfe(c, "EMAIL4");
    d.cnpj = TextoNfe(c, "CGC");
    d.cpf = TextoNfe(c, "CPF");
    // The braces fill the address by position: street, number, complement, district, city, state,
    // postcode, telephone. Changing the order would compile and put texts in the wrong fields.
    d.endereco = {AparadoNfe(c, "LOGRADOURO") + QLatin1Char(' ') + AparadoNfe(c, "ENDRES"), AparadoNfe(c, "NUMERO"),
                  AparadoNfe(c, "COMPLEMENTO"), TextoNfe(c, "BAIRES"), TextoNfe(c, "CIDRES"), AparadoNfe(c, "ESTRES"),
                  TextoNfe(c, "CEPRES"), TextoNfe(c, "FONERES")};
    return d;
}

DestinatarioDocumentoNfe DestinatarioFornecedorNfe(const QVariantMap& f)
{
    // With both CNPJ and CPF recorded, or with neither, the supplier is treated as a company and
    // identified by the CNPJ field.
    DestinatarioDocumentoNfe d;
    d.nome = AparadoNfe(f, "RAZAO");
    d.cnpj = AparadoNfe(f, "CGC");
    d.cpf = AparadoNfe(f, "CPF");
    // A supplier kept by its CPF alone is a person.
    d.pessoa = d.cnpj.isEmpty() && !d.cpf.isEmpty();
    d.inscricao = TextoNfe(f, "INSCEST");
    d.indicador = IndicadorIeNfe(TextoNfe(f, "INDIEDEST"), d.pessoa, d.inscricao);
    d.email = AparadoNfe(f, "EMAIL");
    d.endereco = {AparadoNfe(f, "LOGRADOURO") + QLatin1Char(' ') + AparadoNfe(f, "ENDERECO"), AparadoNfe(f, "NUMERO"),
                  AparadoNfe(f, "COMPLEMENTO"), TextoNfe(f, "CDBAI"), TextoNfe(f, "CDCID"), AparadoNfe(f, "CDUF"),
                  TextoNfe(f, "CEP"), TextoNfe(f, "TELEFONE")};
    return d;
}

DestinatarioDocumentoNfe DestinatarioLojaNfe(const QVariantMap& l)
{
    // `pessoa` keeps its default of false, so a store is always identified by its CNPJ. Its
    // indicator is derived from the registration alone, as no recorded one is passed, and the
    // e-mail stays empty.
    DestinatarioDocumentoNfe d;
    d.nome = AparadoNfe(l, "RAZAO");
    d.cnpj = TextoNfe(l, "CGC");
    d.inscricao = TextoNfe(l, "INSCEST");
    d.indicador = IndicadorIeNfe(QString(), false, d.inscricao);
    d.endereco = {AparadoNfe(l, "ENDERECO"), AparadoNfe(l, "NUMERO"), AparadoNfe(l, "COMPLEMENTO"), TextoNfe(l, "CODBAI"),
                  TextoNfe(l, "CODCID"), AparadoNfe(l, "ESTADO"), TextoNfe(l, "CEP"), TextoNfe(l, "TELEFONE")};
    return d;
}

ItemDocumentoNfe ProdutoDaLinhaNfe(const QVariantMap& linha)
{
    // `declarado` and `codigoDeclarado` stay unset, so unless the writer fills them the item takes
    // its code from the product's rule and its figures from price and rate.
    ItemDocumentoNfe v;
    v.codigo = TextoNfe(linha, "CDMRC");
    v.descricao = TextoNfe(linha, "DESCRMERC");
    v.ncm = TextoNfe(linha, "NCM");
    v.unidade = TextoNfe(linha, "UNIDADE");
    v.embalagem = TextoNfe(linha, "COR");
    v.especieTrib = TextoNfe(linha, "ESPECIETRIB");
    v.cst = TextoNfe(linha, "CST");
    v.origem = TextoNfe(linha, "ORIGMERC");
    v.icmsStUnitario = NumeroDaLinha(linha, "VLRICMSST");
    v.baseStUnitaria = NumeroDaLinha(linha, "CUSTOSUBST");
    // This one rate serves twice in `EscreveItem`: for the substitution of the item itself and for
    // the tax retained before.
    v.aliquotaSt = NumeroDaLinha(linha, "ICMSSUBSTITUICAO");
    v.pis = TextoNfe(linha, "TIPOPIS");
    v.cofins = TextoNfe(linha, "ESPECIECOFINS");
    return v;
}

QString ChaveReferenciadaNfe(const QString& chave, const QString& documento, int devolucao, const QString& onde,
                             bool cancelada)
{
    // "A venda 12" is told where its key is recorded as "da venda 12".
    const QString doDocumento = QStringLiteral("d") + documento.left(1).toLower() + documento.mid(1);
    // Shared by the two refusals the user can cure by recording the right key. The refusal of a
    // cancelled note leaves it out, since recording a key again wouldn't help.
    const QString registre =
        QStringLiteral("Registre a chave de acesso %1 em %2 (botão \"Chave NF-e\", ou \"XML autorizados\" com o XML que o "
                       "programa emissor gravou) e gere de novo.")
            .arg(doDocumento, onde.isEmpty() ? QStringLiteral("sua lista") : onde);
    // The checks below work on the cleaned key, so punctuation or spaces in the recorded one don't
    // count towards its length.
    const QString c = ChaveAcessoNfe(chave);
    if (c.isEmpty())
        throw ErroDeEntrada(QStringLiteral("%1 não tem a chave de acesso da NF-e, que a devolução %2 referencia: a Nf-e "
                                           "não foi gerada.\r%3")
                                .arg(documento)
                                .arg(devolucao)
                                .arg(registre));
    // Tested before the length, so a cancelled note whose key is also malformed is reported as
    // cancelled. One without a key has already been refused for that.
    if (cancelada)
        throw ErroDeEntrada(QStringLiteral("%1 teve a NF-e cancelada (chave %2): a devolução %3 não pode referenciá-la, e a "
                                           "Nf-e da devolução não foi gerada.")
                                .arg(documento, c)
                                .arg(devolucao));
    // A key of another length is no key: the authority refuses the reference.
    if (c.size() != 44)
        throw ErroDeEntrada(QStringLiteral("%1 tem a chave de acesso \"%2\", que não tem 44 caracteres: a Nf-e da "
                                           "devolução %3 não foi gerada.\r%4")
                                .arg(documento, c)
                                .arg(devolucao)
                                .arg(registre));
    // The cleaned key is returned, not the text as recorded.
    return c;
}

} // namespace nfe
