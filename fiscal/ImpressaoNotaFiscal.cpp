/*
 * Fills the pre-printed fiscal note: Prepara reads the note, its client, the store's chosen
 * layout, the instalments, the carrier and the items, then builds the four bands of QuickRep1.
 * Texts known beforehand are set while the bands are built. The rest are empty labels kept in
 * Campos, which the bands' callbacks fill as the report runs. The item band adds up weights,
 * discounts and taxes in the shared counters and in Totais, the summary prints the discount, and
 * the page footer prints its totals only once the last item is out. Prepara must therefore finish
 * before the report runs, and the item count it takes must match the rows printed.
 */
#include "fiscal/ImpressaoNotaFiscal.h"

#include "core/ErroAplicacao.h"
#include "core/ParametrosLoja.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/ConfiguraImpressora.h"
#include "db/BrLocale.h"

#include <algorithm>
#include <cmath>

namespace {

// The first row of the select, read in the transaction's own connection (the main one).
QVariantMap LinhaImpressaoNota(Transaction& t, const QString& sql, const QVariantMap& parametros)
{
    // No row gives an empty map, which is how the callers find that a note or a layout does not
    // exist.
    return BuscaLinha(t.database(), sql, parametros);
}

// The single value of a one-column select whose parameter must be called CHAVE. A blank key
// returns an empty text without querying, so an unfilled code simply prints nothing. Select one
// column only: the map is sorted by name, and first() would otherwise follow the alphabet and not
// the select.
QString CampoImpressaoNota(Transaction& t, const QString& sql, const QVariant& chave)
{
    if (dbvalue::toString(chave).trimmed().isEmpty())
        return QString();
    const QVariantMap l = LinhaImpressaoNota(t, sql, {{QStringLiteral("CHAVE"), chave}});
    return l.isEmpty() ? QString() : dbvalue::toString(l.first()).trimmed();
}

// Trimmed, so that one-letter codes such as "E", "F" and "V" compare equal even when the column
// comes padded.
QString TextoDe(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna))).trimmed();
}

} // namespace

QString ValorNota(double valor)
{
    return br::number(valor, 2, true);
}

// At least six digits: 123 becomes "000123", while a longer number such as 1234567 is kept whole.
QString NumeroNota(int nf)
{
    return QString::number(nf).rightJustified(6, QLatin1Char('0'));
}

// One entry per CFOP and rate, in the order the items created them: CFOP, products, rate, ICMS.
// The first entry is followed by two spaces and each later one is preceded by a comma and two
// spaces, so A, B and C give "A  ,  B,  C". No lines give an empty text.
QString TextoSubtotaisCfop(const QList<SubtotalCfop>& linhas)
{
    QString texto;
    for (int i = 0; i < linhas.size(); ++i) {
        const SubtotalCfop& l = linhas[i];
        const QString linha = l.cfop.trimmed() + QStringLiteral(" - ") + ValorNota(l.totalProduto) + QStringLiteral(" - ")
                            + br::number(l.icms, 2, false) + QStringLiteral("% - ") + ValorNota(l.valor);
        texto += i == 0 ? linha + QStringLiteral("  ") : QStringLiteral(",  ") + linha;
    }
    return texto;
}

// The labels whose texts change as the report runs.
struct TImpressaoNotaFiscal::Campos {
    // item line
    report::Label *codigo = nullptr, *descricao = nullptr, *cfop = nullptr, *classificacao = nullptr,
                  *situacao = nullptr, *unidade = nullptr, *quantidade = nullptr, *unitario = nullptr,
                  *total = nullptr, *aliquota = nullptr, *ipi = nullptr, *valorIpi = nullptr;
    // summary
    report::Label *desconto = nullptr, *totalDescontos = nullptr;
    // lower part
    report::Label *baseIcms = nullptr, *valIcms = nullptr, *baseSubst = nullptr, *valSubst = nullptr,
                  *totalIpi = nullptr, *totalNota = nullptr, *pesoBruto = nullptr, *pesoLiq = nullptr,
                  *subtotais = nullptr;
};

// Chooses the header, item and instalment tables from the note's family and ties the item query to
// the transaction. The note itself is read in Prepara.
TImpressaoNotaFiscal::TImpressaoNotaFiscal(Transaction& transacao, const NotaImpressa& nota, FormularioNota formulario,
                                           ContadoresImpressaoNota& contadores)
    : transacao_(transacao), chave_(nota), formulario_(formulario), contadores_(contadores),
      cabecalho_(QString::fromLatin1(TabelasDaFamilia(nota.familia).cabecalho)),
      tabelaItens_(QString::fromLatin1(TabelasDaFamilia(nota.familia).itens)),
      tabelaParcelas_(QString::fromLatin1(TabelasDaFamilia(nota.familia).parcelas)), itens_(std::make_unique<Query>(transacao.database(), transacao)),
      campos_(std::make_unique<Campos>())
{
}

// Defined here, where Campos is a complete type, because the unique_ptr that holds it cannot
// destroy a type that is only declared.
TImpressaoNotaFiscal::~TImpressaoNotaFiscal() = default;

QString TImpressaoNotaFiscal::Texto(const char* coluna) const
{
    return TextoDe(nota_, coluna);
}

QString TImpressaoNotaFiscal::TextoCliente(const char* coluna) const
{
    return TextoDe(cliente_, coluna);
}

double TImpressaoNotaFiscal::Numero(const char* coluna) const
{
    return dbvalue::toDouble(nota_.value(QLatin1String(coluna)));
}

// The left position in pixels: prefix "XSAIDA" reads column XSAIDAESQ. Some optional labels are
// created only when this is above zero, so a zero in the layout also means "not on this form".
int TImpressaoNotaFiscal::Esq(const QString& prefixo) const
{
    return int(dbvalue::toInt64(layout_.value(prefixo + QStringLiteral("ESQ"))));
}

int TImpressaoNotaFiscal::Alt(const QString& prefixo) const
{
    return int(dbvalue::toInt64(layout_.value(prefixo + QStringLiteral("ALT"))));
}

// The font of one part of the layout. A blank name falls back to Arial and a size of zero or less
// to 10 points, since Qt accepts only point sizes above zero.
QFont TImpressaoNotaFiscal::Fonte(const char* nome, const char* tamanho) const
{
    QString familia = TextoDe(layout_, nome);
    QFont f(FonteInstaladaNota(familia.isEmpty() ? QStringLiteral("Arial") : familia));
    const int pontos = int(dbvalue::toInt64(layout_.value(QLatin1String(tamanho))));
    f.setPointSizeF(pontos > 0 ? pontos : 10);
    return f;
}

// Puts a label where the layout's pair of columns says and names it. Callers keep the address of
// the returned label in Campos and write to it during printing, so it has to stay valid while more
// labels are added to the band.
report::Label& TImpressaoNotaFiscal::Campo(report::Band& banda, const char* nome, const QString& prefixo,
                                           const QString& texto, const QFont& fonte)
{
    report::Label& l = banda.addLabel(texto, Esq(prefixo), Alt(prefixo));
    l.named(QString::fromLatin1(nome));
    l.font = fonte;
    return l;
}

// Loads everything first and builds the bands last, because Esq, Alt and Fonte read layout_ and
// the band builders read the note, client and carrier maps. A missing note, a store with no
// printer model or a model that is not registered raises ErroDeEntrada before any band is built.
void TImpressaoNotaFiscal::Prepara()
{
    // A note is identified by all three values together. The map's keys are also the parameter
    // names of the header, instalment, item and count selects, which lets the loops below bind
    // them by name.
    const QVariantMap chave{{QStringLiteral("LOJA"), chave_.loja}, {QStringLiteral("NBOLETO"), chave_.nboleto},
                            {QStringLiteral("NF"), chave_.nf}};
    nota_ = LinhaImpressaoNota(transacao_,
                               QStringLiteral("select * from %1 where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF")
                                   .arg(cabecalho_),
                               chave);
    if (nota_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A nota fiscal %1 não foi encontrada.").arg(NumeroNota(chave_.nf)));
    cliente_ = LinhaImpressaoNota(transacao_, QStringLiteral("select * from CLIENTES where CDCLIE = :C"),
                                  {{QStringLiteral("C"), nota_.value(QStringLiteral("CDCLIE"))}});

    const ParametrosLoja parametros = LeParametrosLoja(transacao_, chave_.loja);
    // Printing on whatever layout happens to be at hand would spoil a numbered form.
    if (!parametros.modeloImpressora)
        throw ErroDeEntrada(QStringLiteral("Nenhum modelo de impressora da nota fiscal foi escolhido nos parâmetros da loja."));
    layout_ = LinhaImpressaoNota(transacao_, QStringLiteral("select * from CONFIGURANOTAFISCAL where SEQ = :SEQ"),
                                 {{QStringLiteral("SEQ"), *parametros.modeloImpressora}});
    if (layout_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("O modelo de impressora %1, escolhido nos parâmetros da loja, não está cadastrado "
                                           "nas configurações da nota fiscal.")
                                .arg(*parametros.modeloImpressora));
    // Zero stands for no limit: the item band then never forces a page break.
    registrosPagina_ = parametros.registrosNotaFiscal.value_or(0);
    // The condition compares 1 with the key 1 and is always true. It is there because the helper
    // needs a CHAVE parameter and gives up on a blank one.
    nfNumero_ = CampoImpressaoNota(transacao_, QStringLiteral("select first 1 NFNUMERO from CONFIG where 1 = :CHAVE"), 1);

    // Filled only for a sale's note, so both are emptied first; otherwise a second call could keep
    // the data of the first.
    tipoDocumento_.clear();
    parcelas_.clear();
    if (chave_.familia == FamiliaNota::Venda) {
        tipoDocumento_ = CampoImpressaoNota(transacao_, QStringLiteral("select TBOLETO from CABVENDAS where NBOLETO = :CHAVE"),
                                            chave_.nboleto);
        Query q(transacao_.database(), transacao_);
        // The inner join leaves out instalments whose payment means is not registered. The order
        // matters because the printed number is the row's place in this list, not NPARCELA.
        q.setSql(QStringLiteral("select P.DTVENC, P.VALOR from %1 P join MEIOPGTO M on M.CDMPG = P.CDMPG "
                                "where P.CDLOJA = :LOJA and P.NBOLETO = :NBOLETO and P.NF = :NF order by P.NPARCELA")
                     .arg(tabelaParcelas_));
        for (auto it = chave.cbegin(); it != chave.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        for (; !q.eof(); q.next())
            parcelas_ << QVariantMap{{QStringLiteral("DTVENC"), q.fieldByName(QStringLiteral("DTVENC")).value()},
                                     {QStringLiteral("VALOR"), q.fieldByName(QStringLiteral("VALOR")).value()}};
    }
    // The rate the note's ICMS computation reads: the pair of the store's and the client's states.
    const DadosIcms icms = LeDadosIcms(transacao_.database(), chave_.loja, nota_.value(QStringLiteral("CDCLIE")));
    // Kept apart from a rate of zero: with no ICMS row for the pair of states, the rate column of
    // the item line stays blank.
    aliquotaEstado_ = icms.linhaIcms ? std::optional<double>(icms.aliquota) : std::nullopt;

    transportador_.clear();
    bool codigoOk = false;
    // A blank or non-numeric code fails the conversion and no carrier is looked up. The map stays
    // empty and the footer leaves the carrier's own fields blank.
    const int transportador = Texto("CD_TRANSPORTADOR").toInt(&codigoOk);
    if (codigoOk)
        transportador_ = LinhaImpressaoNota(
            transacao_,
            QStringLiteral("select F.RAZAO, F.CGC, F.LOGRADOURO, F.ENDERECO, F.NUMERO, F.COMPLEMENTO, F.CDUF, F.INSCEST, "
                           "C.CIDADE from FORNEC F left join CIDADE C on C.CODCID = F.CDCID where F.CDFRN = :C"),
            {{QStringLiteral("C"), transportador}});

    // The items of this note of this store only, with their products.
    itens_->close();
    // An item needs its product in MERCAD to be printed, while a missing tax row or fiscal class
    // only leaves those columns null. IMPOSTOMERC must hold one row per product and CLASFISC one
    // per code, as a second row would repeat the item and break the match with the count below.
    itens_->setSql(QStringLiteral("select I.*, M.PESOB, M.PESOLIQ, M.CDUND, M.DESCRMERC, M.VALORIPI, T.ICMS as ICMSPRODUTO, "
                                  "T.IPI as IPIPRODUTO, T.ICMSSUBSTITUICAO, CL.DESCRCLAS from %1 I "
                                  "join MERCAD M on M.CDMRC = I.CDMRC left join IMPOSTOMERC T on T.CDMRC = I.CDMRC "
                                  "left join CLASFISC CL on CL.CODIGO = I.CLASFISCAL "
                                  "where I.CDLOJA = :LOJA and I.NBOLETO = :NBOLETO and I.NF = :NF order by I.CDMRC, I.ITEM")
                       .arg(tabelaItens_));
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        itens_->setParam(it.key(), it.value());
    itens_->open();
    // Counted before printing because the item and footer callbacks compare their progress with it
    // to recognise the last item. It repeats the MERCAD join so that items left out of the print
    // are left out here too.
    contadores_.TotalItensNota = int(dbvalue::toInt64(
        LinhaImpressaoNota(transacao_,
                           QStringLiteral("select count(*) as N from %1 I join MERCAD M on M.CDMRC = I.CDMRC "
                                          "where I.CDLOJA = :LOJA and I.NBOLETO = :NBOLETO and I.NF = :NF")
                               .arg(tabelaItens_),
                           chave)
            .value(QStringLiteral("N"))));

    QuickRep1.documentTitle = QStringLiteral("Nota fiscal ") + NumeroNota(chave_.nf);
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.units = report::Units::Pixels;
    QuickRep1.margins = {4.0, 0.0, 1.0, 1.0};
    QuickRep1.font = QFont(FonteInstaladaNota(QStringLiteral("Arial")));
    QuickRep1.font.setPointSizeF(10);
    QuickRep1.detail(*itens_, double(dbvalue::toInt64(layout_.value(QStringLiteral("TAMBANDAPRODUTOS")))));
    // Runs at the start of each print, so that printing the same report again does not add to the
    // sums of the previous run. TotalItensNota is not reset, since it comes from Prepara.
    QuickRep1.beforePrint = [this](report::Report&, bool&) {
        contadores_.ItensPagina = 0;
        contadores_.ItensImpressos = 0;
        contadores_.ProdutosNota = contadores_.PesoBrutoNota = contadores_.PesoLiquidoNota = 0;
        // Only the CFOP form adds discounts up from its items. On the other forms the value
        // already in the counters is left as it is, and the summary prints it.
        if (formulario_ == FormularioNota::Cfop)
            contadores_.DescontoNota = 0;
        Totais = TotaisNotaCfop();
        subtotais_.clear();
    };
    // The bands come after the detail call above, because MontaDetalhe takes the detail band that
    // call sets up.
    MontaCabecalho();
    MontaDetalhe();
    MontaSumario();
    MontaRodape();
}

// The instalment texts, at most six, and only for a sale whose TBOLETO is "V"; any other note gets
// an empty list and no labels.
QStringList TImpressaoNotaFiscal::LinhasParcelas() const
{
    QStringList linhas;
    if (chave_.familia != FamiliaNota::Venda || tipoDocumento_ != QLatin1String("V"))
        return linhas;
    for (int i = 0; i < parcelas_.size() && i < 6; ++i) {
        const QString data = br::date(dbvalue::toDate(parcelas_[i].value(QStringLiteral("DTVENC"))));
        const QString valor = ValorNota(dbvalue::toDouble(parcelas_[i].value(QStringLiteral("VALOR"))));
        const int n = i + 1;
        // This form puts number, value and date into columns with fixed runs of spaces. The other
        // layout below puts the date before the value.
        if (formulario_ == FormularioNota::SeisLinhas) {
            linhas << QString(5, QLatin1Char(' ')) + QString::number(n) + QString(14, QLatin1Char(' ')) + QStringLiteral("R$ ")
                          + valor + QString(12, QLatin1Char(' ')) + data;
        } else {
            // The gap before "R$" depends on the number printed: 15 spaces for instalments 1 and
            // 2, 17 for 4, and 16 for 3, 5 and 6.
            const int espacos = n <= 2 ? 15 : n == 4 ? 17 : 16;
            linhas << QString::number(n) + QStringLiteral(" - ") + data + QStringLiteral(" - ")
                          + QString(espacos, QLatin1Char(' ')) + QStringLiteral("R$ ") + valor;
        }
    }
    return linhas;
}

// The instalment lines in the upper part's font name at 9 points, in the band of the form.
void TImpressaoNotaFiscal::PoeParcelas(report::Band& b)
{
    const QStringList linhas = LinhasParcelas();
    QFont fp = Fonte("NOMEFONTEPARTECIMA", "TAMANHOFONTEPARTECIMA");
    fp.setPointSizeF(9);
    for (int i = 0; i < linhas.size(); ++i) {
        // The second instalment becomes label LblPag2 at position FORMAPAG2. The temporary byte
        // array lives until Campo returns, and Campo makes its own string from it.
        report::Label& l = Campo(b, QStringLiteral("LblPag%1").arg(i + 1).toLatin1().constData(),
                                 QStringLiteral("FORMAPAG%1").arg(i + 1), linhas[i], fp);
        l.width = 241;
        l.wrap(false);
    }
}

// All the texts here are settled while the band is built, so they are the same on each page and
// need no callback.
void TImpressaoNotaFiscal::MontaCabecalho()
{
    const bool cfop = formulario_ == FormularioNota::Cfop;
    report::Band& b = QuickRep1.pageHeader(double(dbvalue::toInt64(layout_.value(QStringLiteral("TAMBANDAACIMA")))));
    b.name = QStringLiteral("Cabecalho");
    const QFont f = Fonte("NOMEFONTEPARTECIMA", "TAMANHOFONTEPARTECIMA");

    // The upper number depends on its height being set, while the lower number in MontaRodape
    // depends on its left position.
    if (cfop || Alt(QStringLiteral("NUMERONOTACIMA")) > 0)
        Campo(b, "LblNf", QStringLiteral("NUMERONOTACIMA"), NumeroNota(chave_.nf), f);
    // Exactly one of the two boxes gets the X: "E" marks the entry, and any other value, blank
    // included, marks the exit.
    const bool entrada = Texto("E_S") == QLatin1String("E");
    Campo(b, "LblX1", QStringLiteral("XSAIDA"), entrada ? QString() : QStringLiteral("X"), f);
    Campo(b, "LblX2", QStringLiteral("XENTRADA"), entrada ? QStringLiteral("X") : QString(), f);
    // On the CFOP form each item line carries its own CFOP, so the header shows a fixed text. The
    // other forms look up the description of the note's single CFOP.
    const QString natureza =
        cfop ? QStringLiteral("Venda de produtos")
             : CampoImpressaoNota(transacao_, QStringLiteral("select DESCROP from OPFISCAL where CFOP = :CHAVE"), Texto("CFOP"));
    report::Label& nat = Campo(b, "LblNatureza", QStringLiteral("NATOPER"), natureza, f);
    nat.width = 209;
    nat.wrap(false);
    if (!cfop)
        Campo(b, "LblCfop", QStringLiteral("CFOP"), Texto("CFOP"), f);
    Campo(b, "QRDBText1", QStringLiteral("NOMERAZAO1"), TextoCliente("NOME"), f);
    // Type "F" prints the CPF; every other type prints the CGC column in CNPJ format.
    Campo(b, "QRDBText2", QStringLiteral("CNPJ1"),
          TextoCliente("TIPO") == QLatin1String("F") ? FormataCpf(TextoCliente("CPF")) : FormataCnpj(TextoCliente("CGC")), f);
    Campo(b, "QRDBText15", QStringLiteral("DTEMISSAO"), br::date(dbvalue::toDate(nota_.value(QStringLiteral("DTEMISSAO")))), f);
    QString endereco = TextoCliente("LOGRADOURO") + QLatin1Char(' ') + TextoCliente("ENDRES") + QLatin1Char(' ')
                     + TextoCliente("NUMERO") + QStringLiteral(", ") + TextoCliente("COMPLEMENTO");
    report::Label& end = Campo(b, "LblEndereco1", QStringLiteral("END1"), endereco, f);
    if (cfop) {
        end.width = 328;
        end.wrap(false);
    }
    // The client row holds only the district's code, so the name is looked up here; a blank code
    // prints a blank label. The city below works the same way.
    report::Label& bairro = Campo(b, "LblBairro", QStringLiteral("BAIRRO1"),
                                  CampoImpressaoNota(transacao_, QStringLiteral("select BAIRRO from BAIRRO where CODBAI = :CHAVE"),
                                                     cliente_.value(QStringLiteral("BAIRES"))),
                                  f);
    bairro.width = 128;
    bairro.wrap(false);
    Campo(b, "QRDBText12", QStringLiteral("CEP1"), TextoCliente("CEPRES"), f);
    report::Label& cidade = Campo(b, "Lblcidade", QStringLiteral("MUN1"),
                                  CampoImpressaoNota(transacao_, QStringLiteral("select CIDADE from CIDADE where CODCID = :CHAVE"),
                                                     cliente_.value(QStringLiteral("CIDRES"))),
                                  f);
    cidade.width = 241;
    cidade.wrap(false);
    // The products' total in words has no position columns of its own. It is placed 55 pixels
    // below the city, so moving MUN1 in the layout moves it too. A total of zero or less leaves it
    // blank.
    if (formulario_ == FormularioNota::SeisLinhas) {
        const double produtos = Numero("TOTPRODUTOS");
        report::Label& extenso = b.addLabel(produtos > 0 ? ValorPorExtenso(produtos) : QString(), Esq(QStringLiteral("MUN1")),
                                            Alt(QStringLiteral("MUN1")) + 55, 770);
        extenso.named(QStringLiteral("lblextenso"));
        extenso.font = f;
        extenso.wrap(false);
    }
    Campo(b, "QRDBText4", QStringLiteral("FAX1"), TextoCliente("FONERES"), f);
    Campo(b, "QRDBText13", QStringLiteral("UF1"), TextoCliente("ESTRES"), f);
    Campo(b, "QRDBText14", QStringLiteral("INSC1"), TextoCliente("INSCEST"), f);
    Campo(b, "QRDBText16", QStringLiteral("DTSAIDA"), br::date(dbvalue::toDate(nota_.value(QStringLiteral("DTSAIDA")))), f);
    const QVariant hora = nota_.value(QStringLiteral("HRSAIDA"));
    Campo(b, "QRDBText17", QStringLiteral("HRSAIDA"), hora.isNull() ? QString() : br::time(dbvalue::toTime(hora)), f);
    // Instalments go in the header on this form and in the footer on the Simples form; the CFOP
    // form prints none.
    if (formulario_ == FormularioNota::SeisLinhas) {
        PoeParcelas(b);
    }
}

// Creates the item labels once, empty. The band's beforePrint fills them from the query's current
// row and adds to the totals, and afterPrint counts the item and breaks the page.
void TImpressaoNotaFiscal::MontaDetalhe()
{
    const bool cfop = formulario_ == FormularioNota::Cfop;
    report::Band& b = *QuickRep1.main().detailBand();
    b.name = QStringLiteral("BandaDetalhe");
    const QFont f = Fonte("NOMEFONTEPRODUTOS", "TAMANHOFONTEPRODUTOS");
    Campos& c = *campos_;
    auto direita = [](report::Label& l, double largura) {
        l.width = largura;
        l.alignRight();
        l.grow();
    };
    c.codigo = &Campo(b, "QRDBText7", QStringLiteral("CODPROD"), QString(), f);
    c.codigo->width = 50;
    c.codigo->alignCenter();
    // Hidden on the six-line form rather than left out, so the callback can set its text without a
    // test.
    c.codigo->visible = formulario_ != FormularioNota::SeisLinhas;
    c.descricao = &Campo(b, "QRDBText8", QStringLiteral("DESCRPROD"), QString(), f);
    // These two stay null on the other forms; the callback returns before reaching them.
    if (cfop) {
        c.cfop = &Campo(b, "LblCfopProdutos", QStringLiteral("PRODUTOCFOP"), QString(), f);
        c.cfop->width = 21;
        c.cfop->wrap(false);
        c.classificacao = &Campo(b, "LblClasFiscal", QStringLiteral("CLASSFISC"), QString(), f);
        c.classificacao->width = 11;
        c.classificacao->alignCenter();
        c.classificacao->wrap(false);
    }
    // May stay null when the layout gives it no position, which is why the callback tests it.
    if (cfop || Esq(QStringLiteral("SITTRIB")) > 0)
        c.situacao = &Campo(b, cfop ? "LblSitTributaria" : "QRLabel31", QStringLiteral("SITTRIB"), QString(), f);
    c.unidade = &Campo(b, cfop ? "LblUnidade" : "lblunidade", QStringLiteral("UNIDADE"), QString(), f);
    if (!cfop) {
        c.unidade->width = 23;
        c.unidade->alignCenter();
    }
    c.quantidade = &Campo(b, cfop ? "QRDBText10" : "qrdbtext10", QStringLiteral("QUANTPROD"), QString(), f);
    direita(*c.quantidade, 35);
    c.unitario = &Campo(b, "QRDBText11", QStringLiteral("VALORUNIT"), QString(), f);
    direita(*c.unitario, cfop ? 36 : 28);
    c.total = &Campo(b, "LblTotal", QStringLiteral("VLRTOTALPROD"), QString(), f);
    direita(*c.total, 21);
    if (cfop) {
        c.aliquota = &Campo(b, "LblAliq", QStringLiteral("PERCICMS"), QString(), f);
        c.ipi = &Campo(b, "LblIpi", QStringLiteral("PERCIPI"), QString(), f);
        direita(*c.ipi, 23);
        // The IPI amount is at a fixed place in a fixed font, so changes to the layout do not move
        // it.
        c.valorIpi = &b.addLabel(QString(), 746, 1);
        c.valorIpi->named(QStringLiteral("LblValor"));
        QFont arial(FonteInstaladaNota(QStringLiteral("Arial")));
        arial.setPointSizeF(7);
        c.valorIpi->font = arial;
        direita(*c.valorIpi, 34);
    } else {
        // Only the CFOP form takes the rate's position from the layout (PERCICMS); here it is
        // fixed and follows just the products' font.
        c.aliquota = &b.addLabel(QString(), 684, 4);
        c.aliquota->named(QStringLiteral("LblAliq"));
        c.aliquota->font = f;
    }
    direita(*c.aliquota, 28);

    // Runs once per item, long after MontaDetalhe has returned, so it reaches the labels through
    // the object and not through that method's local references.
    b.beforePrint = [this](report::Band&, bool&) {
        Campos& c = *campos_;
        Query& i = *itens_;
        auto campo = [&](const char* nome) -> Field& { return i.fieldByName(QLatin1String(nome)); };
        const double quantidade = campo("QUANTIDADE").asFloat();
        const double unitario = campo("PRUNIT").asFloat();
        const double desconto = campo("DESCONTO").asFloat();
        // The item's lines as the sale's grid shows them: exact, each rounded once to the cent.
        const Decimal bruto = ValorDaLinha(i, "PRUNIT", nullptr, "QUANTIDADE");
        const Decimal liquido = ValorDaLinha(i, "PRUNIT", "DESCONTO", "QUANTIDADE");
        const double r = bruto.toDouble();
        c.codigo->setText(campo("CDMRC").asString().trimmed());
        c.descricao->setText(campo("DESCRMERC").asString().trimmed());
        if (c.situacao)
            c.situacao->setText(campo("SITTRIBUTARIA").asString().trimmed());
        c.unidade->setText(campo("CDUND").asString().trimmed());
        c.quantidade->setText(br::general(quantidade));
        // The products' sum is gross on every form, while the weights are the product's unit
        // weights times the quantity.
        contadores_.ProdutosNota += r;
        contadores_.PesoBrutoNota += campo("PESOB").asFloat() * quantidade;
        contadores_.PesoLiquidoNota += campo("PESOLIQ").asFloat() * quantidade;
        // These forms print net values (unit 9 and total 27 in the example above) and the one
        // state rate on every line. The return skips the tax totals, the CFOP subtotals and the
        // discount sum, which belong to the CFOP form.
        if (formulario_ != FormularioNota::Cfop) {
            c.unitario->setText(ValorNota(unitario - desconto));
            c.total->setText(FormataValorDaLinha(liquido));
            c.aliquota->setText(aliquotaEstado_ ? br::taxa(*aliquotaEstado_) : QString());
            return;
        }
        // The CFOP form prints gross values (10 and 30) and leaves the discount of 3 to be shown
        // in the summary.
        c.unitario->setText(ValorNota(unitario));
        c.total->setText(FormataValorDaLinha(bruto));
        const QString itemCfop = campo("CFOP").asString().trimmed();
        c.cfop->setText(itemCfop);
        c.classificacao->setText(campo("DESCRCLAS").asString().trimmed());
        // A null rate prints as "0" and counts as 0 in the sums, but it is remembered because it
        // decides below whether the item may join an existing subtotal.
        const bool temAliquota = !campo("ICMSPRODUTO").isNull();
        const double s = temAliquota ? campo("ICMSPRODUTO").asFloat() : 0;
        c.aliquota->setText(temAliquota ? br::general(s) : QStringLiteral("0"));
        c.ipi->setText(campo("IPIPRODUTO").isNull() ? QString() : campo("IPIPRODUTO").asString().trimmed());
        // The base takes only items whose printed rate is not "0". The ICMS sum needs no such
        // test, since a zero rate adds nothing: 18% of 200 adds 36.
        if (!c.aliquota->text().isEmpty() && c.aliquota->text() != QLatin1String("0"))
            Totais.baseIcms += r;
        Totais.icms += s / 100 * r;
        double v = 0;
        // The percentage wins over the amount per unit: 5% on a line of 200 gives 10. VALORIPI
        // times the quantity is used only when the percentage is blank, so 0.50 on 4 units gives
        // 2. With neither, the item has no IPI and the amount stays blank.
        if (!c.ipi->text().isEmpty())
            v = campo("IPIPRODUTO").asFloat() / 100 * r;
        else if (!campo("VALORIPI").isNull())
            v = campo("VALORIPI").asFloat() * quantidade;
        Totais.ipi += v;
        c.valorIpi->setText(v == 0 ? QString() : ValorNota(v));
        // Only these two CFOPs enter the substitution totals. The base is the line raised by the
        // product's percentage, and the tax is the rate on the increase alone: a line of 200 with
        // 40% and a rate of 18 gives a base of 280 and a tax of 14.40.
        if (itemCfop == QLatin1String("5408") || itemCfop == QLatin1String("5409")) {
            const double p = campo("ICMSSUBSTITUICAO").asFloat();
            const double base = r + p / 100 * r;
            Totais.baseSubst += base;
            Totais.icmsSubst += (base - r) * s / 100;
        }
        // Items with the same CFOP and rate share one subtotal. An item with a null rate never
        // matches and starts a line of its own. Comparing the rates exactly works because both
        // come unchanged from the same column.
        auto linha = std::find_if(subtotais_.begin(), subtotais_.end(), [&](const SubtotalCfop& l) {
            return temAliquota && l.cfop == itemCfop && l.icms == s;
        });
        if (linha != subtotais_.end()) {
            linha->valor += r * s / 100;
            linha->totalProduto += r;
        } else {
            subtotais_ << SubtotalCfop{itemCfop, s, r, r * s / 100};
        }
        // The discount is per unit: the item's share is the discount times its quantity.
        contadores_.DescontoNota += bruto.toDouble() - liquido.toDouble();
    };
    // Counts after the item is out, so ItensImpressos equals the total only once the last one is
    // printed. With 10 items per page, a note of 25 breaks after items 10 and 20, and a note of 20
    // only after item 10.
    b.afterPrint = [this](report::Band&, bool) {
        ++contadores_.ItensPagina;
        ++contadores_.ItensImpressos;
        // The last item starts no page: the lower part follows it on its own page.
        if (registrosPagina_ > 0 && contadores_.ItensPagina == registrosPagina_
            && contadores_.ItensImpressos != contadores_.TotalItensNota) {
            QuickRep1.newPage();
            // Only the page's count starts again; ItensImpressos goes on across the pages so that
            // the last item can be recognised.
            contadores_.ItensPagina = 0;
        }
    };
}

// The band after the last item, at fixed positions. The taller height leaves room for the four OBS
// lines of the Simples form, the lowest of which starts at 63.
void TImpressaoNotaFiscal::MontaSumario()
{
    report::Band& b = QuickRep1.summary(formulario_ == FormularioNota::Cfop ? 16 : 82);
    b.name = QStringLiteral("sumario");
    const QFont f = Fonte("NOMEFONTEPRODUTOS", "TAMANHOFONTEPRODUTOS");
    Campos& c = *campos_;
    c.desconto = &b.addLabel(QString(), 110, 2);
    c.desconto->named(QStringLiteral("LblDesconto"));
    c.desconto->font = f;
    c.totalDescontos = &b.addLabel(QString(), 588, 2, 37);
    c.totalDescontos->named(QStringLiteral("LblTotaldescontos"));
    c.totalDescontos->font = f;
    c.totalDescontos->alignRight();
    c.totalDescontos->grow();
    if (formulario_ == FormularioNota::Simples) {
        const int tops[] = {19, 34, 49, 63};
        for (int i = 0; i < 4; ++i) {
            report::Label& l = b.addLabel(Texto(QStringLiteral("OBS%1").arg(i + 1).toLatin1().constData()), 108, tops[i]);
            l.named(QStringLiteral("LblInfo%1").arg(i + 1));
            l.font = f;
        }
    }
    // Filled at print time because on the CFOP form the discount is complete only after the last
    // item. Caption and amount appear together, or both stay blank when there is no discount.
    b.beforePrint = [this](report::Band&, bool&) {
        Campos& c = *campos_;
        const bool ha = contadores_.DescontoNota > 0;
        c.desconto->setText(ha ? QStringLiteral("DESCONTO PROMOCIONAL") : QString());
        c.totalDescontos->setText(ha ? ValorNota(contadores_.DescontoNota) : QString());
    };
}

// Writes the amounts stored in the note's header first. On the CFOP form the callback at the end
// replaces the tax totals and the note's total with those added up from the items; the other forms
// keep the stored ones.
void TImpressaoNotaFiscal::MontaRodape()
{
    const bool cfop = formulario_ == FormularioNota::Cfop;
    report::Band& b = QuickRep1.pageFooter(double(dbvalue::toInt64(layout_.value(QStringLiteral("TAMBANDABAIXO")))));
    b.name = QStringLiteral("RodaPe");
    const QFont f = Fonte("NOMEFONTEPARTEBAIXO", "TAMANHOFONTEPARTEBAIXO");
    Campos& c = *campos_;
    // These helpers capture local variables by reference, so they may be used only while the band
    // is being built, never in the callback.
    auto caixa = [&](const char* nome, const char* prefixo, const QString& texto, double largura) -> report::Label& {
        report::Label& l = Campo(b, nome, QString::fromLatin1(prefixo), texto, f);
        l.width = largura;
        return l;
    };
    auto direita = [&](const char* nome, const char* prefixo, double largura) -> report::Label& {
        report::Label& l = caixa(nome, prefixo, QString(), largura);
        l.alignRight();
        l.grow();
        return l;
    };
    auto valor = [&](const char* coluna) { return ValorNota(Numero(coluna)); };
    // Only the labels the callback rewrites are kept in Campos. Freight, insurance and other
    // expenses stay as stored on every form.
    c.baseIcms = &caixa("LblBaseIcms", "BASEICMS", valor("BASEICMS"), 79);
    c.valIcms = &caixa("LblValIcms", "VALORICMS", valor("VALORICMS"), 95);
    c.baseSubst = &caixa("LBlBaseSubst", "BASECALCICMSSUBST", valor("BASESUBST"), 87);
    c.valSubst = &caixa("LblValsubst", "VALORICMSSUBST", valor("VALORSUBST"), 79);
    caixa("LblFrete", "VALORFRETE", valor("VALFRETE"), 63);
    caixa("LblSeguro", "VALORSEGURO", valor("VALSEGURO"), 63);
    caixa("LblOutrasDespesas", "OUTRASDESPACESS", valor("OUTRASDESP"), 63);
    c.totalIpi = &caixa("LblTotaIpi", "VALORTOTALIPI", valor("TOTIPI"), 63);
    direita("LblTotalNota", "VALORTOTAL", 57).setText(valor("TOTPRODUTOS"));
    c.totalNota = &direita("LblTotNota", "VALORTOTALNOTA", 57);
    // A stored total of zero or less prints blank, unlike the products' total above it, which is
    // always written.
    c.totalNota->setText(Numero("VALTOTNOTA") > 0 ? valor("VALTOTNOTA") : QString());

    const bool ha = !transportador_.isEmpty();
    auto t = [&](const char* coluna) { return ha ? TextoDe(transportador_, coluna) : QString(); };
    QStringList endereco{t("LOGRADOURO"), t("ENDERECO"), t("NUMERO"), t("COMPLEMENTO")};
    // Drops the blank parts before joining, so a carrier without a complement leaves no doubled or
    // trailing space.
    endereco.removeAll(QString());
    caixa("LblTransportador", "NOMETRANSP", t("RAZAO"), 328);
    // "E" prints 1; any other value, blank included, prints 2.
    caixa("LblFretePorConta", "FRETECONTATRANSP",
          Texto("CONTAFRETE") == QLatin1String("E") ? QStringLiteral("1") : QStringLiteral("2"), 14);
    caixa("LblPlaca", "PLACA", Texto("PLACAVEIC"), 51);
    caixa("LblUfVeiculo", "UF1TRANSP", Texto("UFVEIC"), 42);
    caixa("LblCgc", "CNPJTRANSP", t("CGC"), 98);
    caixa("LblEndereco", "ENDTRANSP", endereco.join(QLatin1Char(' ')), 328);
    caixa("LblMunicipio", "MUNICTRANSP", t("CIDADE"), 95);
    caixa("LblUfTransportador", "UF2TRANSP", t("CDUF"), 32);
    caixa("LblInscricao", "INSCTRANSP", t("INSCEST"), 98);
    // A null quantity prints blank, but a stored zero is printed.
    caixa("LblQtde", "QUANT", nota_.value(QStringLiteral("QTDE")).isNull() ? QString() : br::general(Numero("QTDE")), 48);
    caixa("LblEspecie", "ESPECIE", Texto("ESPECIE"), 48);
    caixa("LblMarca", "MARCA", Texto("MARCA"), 48);
    caixa("LblNumero", "NUMERO", Texto("NUMERO"), 63);

    // Null when the form has no place for the gross weight, so the callback tests it; the net
    // weight label is always created.
    if (cfop || Esq(QStringLiteral("PESOBRUTO")) > 0)
        c.pesoBruto = &direita("LblPesoBruto", "PESOBRUTO", 40);
    c.pesoLiq = &direita("LblPesoLiq", "PESOLIQ", 37);
    QFont tahoma(FonteInstaladaNota(QStringLiteral("Tahoma")));
    tahoma.setPointSizeF(8);
    // The caption's left position is fixed for each form, while its height follows the weight's
    // own row in the layout.
    auto aprox = [&](const char* nome, double esquerda, double largura, int topo) {
        report::Label& l = b.addLabel(QStringLiteral("Aprox"), esquerda, topo, largura);
        l.named(QString::fromLatin1(nome));
        l.font = tahoma;
        l.alignRight();
        l.grow();
    };
    if (cfop)
        aprox("QRLabel1", 592, 30, Alt(QStringLiteral("PESOBRUTO")));
    if (cfop || Esq(QStringLiteral("PESOLIQ")) > 0)
        aprox("QRLabel2", cfop ? 696 : 680, cfop ? 30 : 47, Alt(QStringLiteral("PESOLIQ")));

    // The bottom number: always on the CFOP form; on the others when placed, and on a sale's note
    // only while the configuration prints it.
    const bool numeroAbaixo = cfop || (Esq(QStringLiteral("NUMERONOTABAIXO")) > 0
                                       && (chave_.familia == FamiliaNota::Outras || nfNumero_ != QLatin1String("N")));
    // On a sale's note only the value "N" in NFNUMERO suppresses the lower number; a blank setting
    // still prints it.
    if (numeroAbaixo)
        Campo(b, "LblNf2", QStringLiteral("NUMERONOTABAIXO"), NumeroNota(chave_.nf), f);
    if (formulario_ == FormularioNota::Simples) {
        PoeParcelas(b);
    }
    // Created empty with a fixed size, because the subtotals are known only after the items have
    // been printed.
    if (cfop) {
        c.subtotais = &Campo(b, "LblInfo1", QStringLiteral("DADOSCOMPL1"), QString(), f);
        c.subtotais->width = 301;
        c.subtotais->height = 115;
        c.subtotais->wrap(false);
    }

    // Runs for the footer of each page. A note without items matches at once, 0 against 0, so its
    // lower part is still printed.
    b.beforePrint = [this](report::Band&, bool& imprime) {
        // The lower part belongs to the page of the note's last item; earlier pages leave it blank.
        if (contadores_.ItensImpressos != contadores_.TotalItensNota) {
            imprime = false;
            return;
        }
        // Once the lower part is out, the count no longer matches the total of a note with items,
        // so a further page would not print it again.
        contadores_.ItensImpressos = 0;
        Campos& c = *campos_;
        const bool cfop = formulario_ == FormularioNota::Cfop;
        const double bruto = contadores_.PesoBrutoNota, liquido = contadores_.PesoLiquidoNota;
        // The CFOP form always shows the weights, even as zero; the other forms leave a zero
        // weight blank.
        if (c.pesoBruto)
            c.pesoBruto->setText(cfop || bruto > 0 ? ValorNota(bruto) : QString());
        c.pesoLiq->setText(cfop || liquido > 0 ? ValorNota(liquido) : QString());
        if (!cfop)
            return;
        // The products' total comes from the header, the IPI and the substitution tax from the
        // items. The ICMS itself is not added: 200 of products, 10 of IPI, 14.40 of substitution
        // and 20 of freight make 244.40.
        Totais.totalNota = Numero("TOTPRODUTOS") + Totais.ipi + Totais.icmsSubst + Numero("VALFRETE") + Numero("VALSEGURO")
                         + Numero("OUTRASDESP");
        // Set only here, when every sum is complete; until the lower part has printed, the values
        // in Totais are partial.
        Totais.calculados = true;
        c.baseIcms->setText(ValorNota(Totais.baseIcms));
        c.valIcms->setText(ValorNota(Totais.icms));
        c.baseSubst->setText(ValorNota(Totais.baseSubst));
        c.valSubst->setText(ValorNota(Totais.icmsSubst));
        c.totalIpi->setText(ValorNota(Totais.ipi));
        c.totalNota->setText(ValorNota(Totais.totalNota));
        c.subtotais->setText(TextoSubtotaisCfop(subtotais_));
    };
}
