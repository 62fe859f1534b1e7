#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/NotaDocumentoNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

namespace notaoutramovimentacaonfe {

const RelogioNfe& relogioDaEstacao()
{
    static const RelogioNfe relogio;
    return relogio;
}

} // namespace notaoutramovimentacaonfe

NotaOutraMovimentacaoNfe::NotaOutraMovimentacaoNfe(EscritorNfe escritor, Database& db, VendaNfe movimento,
                                                   const RelogioNfe* relogio)
    : escritor_(escritor), db_(db), movimento_(std::move(movimento)),
      relogio_(relogio ? relogio : &notaoutramovimentacaonfe::relogioDaEstacao())
{
}

void NotaOutraMovimentacaoNfe::le()
{
    const QVariantMap chave{{QStringLiteral("CDLOJA"), movimento_.loja}, {QStringLiteral("NBOLETO"), movimento_.nboleto}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                "and TBOLETO = 'C'"),
                            chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A movimentação %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(movimento_.nboleto)
                                .arg(movimento_.loja));
    const QString cdloja3 = TextoNfe(cabecalho_, "CDLOJA3").trimmed();
    const QString sqlLoja = QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA");
    loja_ = BuscaLinha(db_, sqlLoja, {{QStringLiteral("CDLOJA"), cdloja3.isEmpty() ? movimento_.loja : cdloja3}});
    lojaAtual_ = BuscaLinha(db_, sqlLoja, {{QStringLiteral("CDLOJA"), movimento_.loja}});
    operacao_ = BuscaLinha(db_, QStringLiteral("select * from OPFISCAL where CFOP = :CFOP"),
                           {{QStringLiteral("CFOP"), TextoNfe(cabecalho_, "CFOP")}});

    // A note whose recipient is all empty fields would be refused by the state, or worse, issued.
    fornecedor_ = TextoNfe(cabecalho_, "CLIFOR") == QLatin1String("F");
    const QVariant codigo = cabecalho_.value(fornecedor_ ? QStringLiteral("CDFRN") : QStringLiteral("CDCLIE"));
    ufDestino_.clear();
    destinatario_ = codigo.isNull() ? QVariantMap()
                    : fornecedor_   ? BuscaLinha(db_, QStringLiteral("select * from FORNEC where CDFRN = :C"), {{QStringLiteral("C"), codigo}})
                                    : BuscaLinha(db_, QStringLiteral("select * from CLIENTES where CDCLIE = :C"),
                                                 {{QStringLiteral("C"), codigo}});
    ufDestino_ = TextoNfe(destinatario_, fornecedor_ ? "CDUF" : "ESTRES");
    const QString quem = fornecedor_ ? QStringLiteral("O fornecedor") : QStringLiteral("O cliente");
    if (destinatario_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("%1 %2 da movimentação %3 não está cadastrado: a Nf-e não foi gerada.")
                                .arg(quem, codigo.isNull() ? QStringLiteral("(sem código)") : dbvalue::toString(codigo))
                                .arg(movimento_.nboleto));
    const QString indicador = indicadorDoDestinatario();
    // The client of the Simples and 3.10 writers always gets an E record ("9" for any other value).
    const bool semRegistroE = fornecedor_ || (!simples() && !Layout310(escritor_));
    if (semRegistroE && indicador != QLatin1String("1") && indicador != QLatin1String("2") &&
        indicador != QLatin1String("9"))
        throw ErroDeEntrada(QStringLiteral("%1 %2 (%3) tem o indicador de inscrição estadual \"%4\", que a Nf-e não aceita "
                                           "(1, 2 ou 9): a Nf-e não foi gerada.")
                                .arg(quem, dbvalue::toString(codigo),
                                     TextoNfe(destinatario_, fornecedor_ ? "RAZAO" : "NOME").trimmed(), indicador));

    itens_.clear();
    Query q(db_);
    q.setSql(QStringLiteral("select m.* from MERCVENDAS m join CABVENDAS c on %1 "
                            "where c.CDLOJA = :CDLOJA and c.NBOLETO = :NBOLETO and c.TBOLETO = 'C' order by m.ITEM")
                 .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("m"), QStringLiteral("c"))));
    q.setParam(QStringLiteral("CDLOJA"), movimento_.loja);
    q.setParam(QStringLiteral("NBOLETO"), movimento_.nboleto);
    q.open();
    for (; !q.eof(); q.next()) {
        QVariantMap linha;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
        const QString cdmrc = TextoNfe(linha, "CDMRC");
        const QVariantMap imposto = BuscaLinha(db_, QStringLiteral("select * from IMPOSTOMERC where CDMRC = :CDMRC"),
                                               {{QStringLiteral("CDMRC"), cdmrc.trimmed()}});
        for (auto it = imposto.begin(); it != imposto.end(); ++it)
            linha.insert(QStringLiteral("IMPOSTO_") + it.key(), it.value());
        // A code the store's regime has no record for stops the note here, before it is numbered.
        codigoIcms(linha);
        itens_.push_back(std::move(linha));
    }
}

QString NotaOutraMovimentacaoNfe::indicadorDoDestinatario() const
{
    // A person is no ICMS contributor; otherwise the register's indicator, or the state
    // registration tells it. Never the supplier's kind: every supplier of goods is of kind "F".
    if (!fornecedor_ && TextoNfe(destinatario_, "TIPO") == QLatin1String("F"))
        return QStringLiteral("9");
    const QVariant indicador = destinatario_.value(QStringLiteral("INDIEDEST"));
    if (!indicador.isNull()) {
        // A contributor is named by its registration's digits: in 4.00 one kept without them
        // ("ISENTO" or empty) is no contributor.
        const QString ie = InscricaoNfe(TextoNfe(destinatario_, "INSCEST"));
        if (!Layout310(escritor_) && dbvalue::toString(indicador).trimmed() == QLatin1String("1") &&
            (ie.isEmpty() || ie == QLatin1String("ISENTO")))
            return QStringLiteral("9");
        return dbvalue::toString(indicador);
    }
    // Without a registration the recipient is no contributor.
    return InscricaoNfe(TextoNfe(destinatario_, "INSCEST")).isEmpty() ? QStringLiteral("9") : QStringLiteral("1");
}

QString NotaOutraMovimentacaoNfe::codigoIcms(const QVariantMap& linha) const
{
    // One regime, the issuing store's: its CSOSN for a Simples store, its CST otherwise, by the one
    // rule for the recipient and the item's CFOP.
    return CodigoIcmsDoItemNfe(RegimeDaLoja(loja_), TextoNfe(linha, "IMPOSTO_ESPECIETRIB"), TextoNfe(linha, "IMPOSTO_CST"),
                               indicadorDoDestinatario().trimmed() == QLatin1String("1"), TextoNfe(linha, "CFOP"),
                               TextoNfe(linha, "CDMRC"),
                                 BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_,
                                            TextoNfe(linha, "CDMRC")));
}

bool NotaOutraMovimentacaoNfe::simples() const
{
    return escritor_ == EscritorNfe::Nfe400 || escritor_ == EscritorNfe::SubLimite;
}

bool NotaOutraMovimentacaoNfe::notaInternaRj() const
{
    return TextoNfe(loja_, "ESTADO") == QLatin1String("RJ") && ufDestino_ == QLatin1String("RJ");
}

void NotaOutraMovimentacaoNfe::confere()
{
    le();
}

ArquivoNfe NotaOutraMovimentacaoNfe::monta(const QString& numero)
{
    le();
    const bool v310 = Layout310(escritor_);
    const bool antiga = escritor_ == EscritorNfe::Nfe310;
    valores_.clear();
    unidades_.clear();
    ArquivoNfe arquivo(LayoutDoEscritor(escritor_));
    InicioNfe(arquivo);

    const QString ufLoja = TextoNfe(loja_, "ESTADO");
    IdentificacaoNfe b;
    b.layout = arquivo.layout();
    b.cUF = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db_, ufLoja);
    b.natOp = AparaControles(TextoNfe(operacao_, "DESCROP").left(50));
    b.nNF = numero;
    const QDateTime emissao = relogio_->agora();
    b.dhEmi = DataHoraNfe(emissao);
    b.dhSaiEnt = v310 ? QString() : SaidaNfe(cabecalho_, *relogio_);
    emissao_ = emissao.date();
    const QDate saida = QDate::fromString(b.dhSaiEnt.left(10), Qt::ISODate);
    saida_ = saida.isValid() ? saida : emissao_;
    b.tpNF = TextoNfe(cabecalho_, "TIPONFE");
    b.idDest = !ufDestino_.isEmpty() && ufDestino_ == ufLoja ? QStringLiteral("1") : QStringLiteral("2");
    b.cMunFG = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db_,
                                  TextoNfe(loja_, "CODCID"));
    b.finNFe = TextoNfe(cabecalho_, "FIMEMISSAO");
    if (v310) {
        b.indPag = TextoNfe(cabecalho_, "TIPO").trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        b.versao = QStringLiteral("3.10.23");
    }
    arquivo.adiciona(RegistroB400(b));
    if (!antiga)
        for (const char* chave : {"CHAVENFEREFERENCIA1", "CHAVENFEREFERENCIA2", "CHAVENFEREFERENCIA3", "CHAVENFEREFERENCIA4"})
            if (!AparadoNfe(cabecalho_, chave).isEmpty())
                arquivo.adiciona(RegistroNfe(QStringLiteral("BA02")).texto(ChaveAcessoNfe(AparadoNfe(cabecalho_, chave))));

    // The regime of the store's register, whatever the writer.
    arquivo.adiciona(RegistroC(loja_, CrtDoRegime(RegimeDaLoja(loja_)), escritor_ != EscritorNfe::Nfe400));
    arquivo.adiciona(RegistroC02(loja_));
    arquivo.adiciona(RegistroC05(db_, loja_, true));
    destinatario(arquivo);

    int n = 0;
    for (const QVariantMap& linha : itens_)
        item(arquivo, ++n, linha);

    totais(arquivo);

    arquivo.adiciona(RegistroNfe(QStringLiteral("X")).fixo(ModalidadeFreteNfe(cabecalho_)));
    RegistrosTransportadorNfe(arquivo, db_, cabecalho_);
    if (!antiga)
        arquivo.adiciona(RegistroX26(cabecalho_));
    // No payment: means "90", value 0.00.
    RegistrosSemPagamentoNfe(arquivo);
    // The record writer blanks a line break typed in the memo, so the text stays one field of one line.
    // The state's notices only for a store of that state.
    const QString avisos = AvisosDoEstadoNfe(TextoNfe(loja_, "ESTADO"));
    const QString z = antiga ? avisos : (AparadoNfe(cabecalho_, "OBS") + QLatin1Char(' ') + avisos).trimmed();
    arquivo.adiciona(RegistroNfe(QStringLiteral("Z")).vazio().texto(z.left(5000)));
    return arquivo;
}

FichaEfdNfe NotaOutraMovimentacaoNfe::ficha() const
{
    // The movement goes without payment, out or in as its TIPONFE says, each item under the code
    // and the CFOP its records wrote.
    FichaEfdNfe f;
    f.emissao = emissao_;
    f.saida = saida_;
    f.operacao = TextoNfe(cabecalho_, "TIPONFE").trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    f.pagamento = QStringLiteral("9");
    f.frete = ModalidadeFreteNfe(cabecalho_);
    for (size_t i = 0; i < itens_.size() && i < valores_.size(); ++i) {
        const QVariantMap& linha = itens_[i];
        // The poverty fund its N02 record carries is the RJ internal note's 2 per cent.
        ItemEmitidoNfe e = ItemEmitidoEscritoNfe(
            {static_cast<int>(i) + 1, TextoNfe(linha, "CDMRC"), i < unidades_.size() ? unidades_[i] : QString(),
             TextoNfe(linha, "CFOP"), TextoNfe(linha, "IMPOSTO_ORIGMERC"), codigoIcms(linha),
             NumeroDaLinha(linha, "QUANTIDADE"), NumeroDaLinha(linha, "PRUNIT"), NumeroDaLinha(linha, "ICMS"), 2,
             NumeroDaLinha(linha, "IMPOSTO_ICMSSUBSTITUICAO")},
            valores_[i]);
        e.item = static_cast<int>(NumeroDaLinha(linha, "ITEM"));
        e.cor = TextoNfe(linha, "COR");
        f.adiciona(e);
    }
    return f;
}

void NotaOutraMovimentacaoNfe::totais(ArquivoNfe& arquivo) const
{
    // Every total the sum of its field over the items as their records wrote them (the IPI returned
    // is the items' UA, not the header's figure), vNF by the layout's formula: the movement's TOTBOLETO
    // is neither.
    TotaisNfe t = TotaisDosItensNfe(valores_);
    arquivo.adiciona(RegistroNfe(QStringLiteral("W")));
    switch (escritor_) {
    case EscritorNfe::Nfe310:
        // The relieved ICMS and the discount: none (the totals line writes them as zero).
        t.vICMSDeson.clear();
        t.vDesc.clear();
        break;
    case EscritorNfe::Nfe400:
    case EscritorNfe::SubLimite:
        // The poverty fund of the items' N02 records is the note's own FCP, not a destination share.
        t.vICMSUFDest = QStringLiteral("0.0");
        break;
    default:
        break;
    }
    // The IPI returned is W02's vIPIDevol.
    arquivo.adiciona(RegistroW02(t, LayoutDoEscritor(escritor_)));
}

void NotaOutraMovimentacaoNfe::destinatario(ArquivoNfe& arquivo) const
{
    const QVariantMap& d = destinatario_;
    const QString indicador = indicadorDoDestinatario();
    const QString inscricao = TextoNfe(d, "INSCEST");
    const bool v310 = Layout310(escritor_);
    const bool antiga = escritor_ == EscritorNfe::Nfe310;
    const QString nome = TextoNfe(d, fornecedor_ ? "RAZAO" : "NOME");
    RegistroNfe e(QStringLiteral("E"));
    if (fornecedor_ && !v310) {
        e = RegistroE400(nome, indicador, inscricao, TextoNfe(d, "EMAIL"));
    } else if (fornecedor_) {
        e.texto(nome);
        if (indicador == QLatin1String("1"))
            e.fixo(indicador).texto(InscricaoNfe(inscricao));
        else
            e.fixo(antiga ? QStringLiteral("9") : indicador);
    } else {
        // The short 4.00 writers take 1, 2 and 9 (any other is refused); the others write "9" for any
        // other value. Only a contributor's registration is written: in 4.00 an exempt recipient or a
        // non-contributor has none, and "ISENTO" is no registration.
        const QString escrito = indicador == QLatin1String("1") || indicador == QLatin1String("2") ? indicador
                                                                                                    : QStringLiteral("9");
        e.texto(nome).fixo(escrito);
        if (escrito == QLatin1String("1") && (v310 || InscricaoNfe(inscricao) != QLatin1String("ISENTO")))
            e.texto(InscricaoNfe(inscricao));
    }
    // The fields left after the name, the indicator and the registration (SUFRAMA, municipal
    // registration, e-mail) are empty.
    arquivo.adiciona(e.vazios(6 - e.quantidade()));
    // A person's CPF where the register has no CNPJ: an empty E02 would leave the note without one.
    const bool pessoa = fornecedor_ ? TextoNfe(d, "CGC").trimmed().isEmpty() && !TextoNfe(d, "CPF").trimmed().isEmpty()
                                    : TextoNfe(d, "TIPO") == QLatin1String("F");
    if (pessoa)
        arquivo.adiciona(RegistroE03(TextoNfe(d, "CPF")));
    else
        arquivo.adiciona(RegistroE02(TextoNfe(d, "CGC")));

    EnderecoNfe en;
    if (fornecedor_) {
        const auto campo = [&](const char* c) { return antiga ? TextoNfe(d, c) : AparadoNfe(d, c); };
        en = {AparadoNfe(d, "LOGRADOURO") + QLatin1Char(' ') + campo("ENDERECO"), campo("NUMERO"), campo("COMPLEMENTO"),
              TextoNfe(d, "CDBAI"), TextoNfe(d, "CDCID"), TextoNfe(d, "CDUF"), TextoNfe(d, "CEP"), TextoNfe(d, "TELEFONE")};
    } else {
        en = {AparadoNfe(d, "LOGRADOURO") + QLatin1Char(' ') + AparadoNfe(d, "ENDRES"), AparadoNfe(d, "NUMERO"),
              AparadoNfe(d, "COMPLEMENTO"), TextoNfe(d, "BAIRES"), TextoNfe(d, "CIDRES"), TextoNfe(d, "ESTRES"),
              TextoNfe(d, "CEPRES"), TextoNfe(d, "FONERES")};
    }
    arquivo.adiciona(RegistroE05(db_, en).fecha());
}

void NotaOutraMovimentacaoNfe::item(ArquivoNfe& arquivo, int n, const QVariantMap& linha)
{
    const bool v310 = Layout310(escritor_);
    const bool comFrete = simples() || escritor_ == EscritorNfe::Nfe310Nova;
    const QString cdmrc = TextoNfe(linha, "CDMRC");
    const auto mercad = [&](const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
    };
    const double q = NumeroDaLinha(linha, "QUANTIDADE");
    const double u = NumeroDaLinha(linha, "PRUNIT");
    const double freteItem = comFrete ? NumeroDaLinha(linha, "FRETE") : 0;
    const QString total = DecimalNfe(q * u);
    valores_.emplace_back();
    ValoresItemNfe& valores = valores_.back();
    valores.vProd = DecimalEscritoNfe(total);
    // The unit every note of the store writes for the product; the 3.10 writers never took the item's.
    const QString unidade = UnidadeDoProdutoNfe(db_, cdmrc, TextoNfe(linha, "COR"), v310 ? QString() : TextoNfe(linha, "UNIDADE"));
    unidades_.push_back(unidade);
    const QString codigo = codigoIcms(linha);
    const double aliquota = dbvalue::toDouble(linha.value(QStringLiteral("ICMS")));

    // The poverty-fund surcharge of an internal note of RJ, on the items of CFOP 1202 or 2202 as stored.
    const QString cfopGravado = TextoNfe(linha, "CFOP");
    const bool itemFcp = simples() && notaInternaRj() &&
                         (cfopGravado == QLatin1String("1202") || cfopGravado == QLatin1String("2202"));
    const double taxaFcp = itemFcp ? 2 : 0;
    // The row's freight is the item's, not a unit's: one base for the ICMS record and its FCP.
    const double base = BaseIcmsNfe(q, u, NumeroDaLinha(linha, "DESCONTO"), freteItem);
    const QString valorFcp = ValorIcmsNfe(base, taxaFcp);

    // The item's number, then its additional information.
    QString informacao;
    if (simples() && TextoNfe(loja_, "ESTADO") == QLatin1String("RJ")) {
        const QString onu = QStringLiteral("  ONU Class ") + mercad("ONU") + QStringLiteral("  Sub-Class ") + mercad("ONUSUB");
        QString perigo;
        if (escritor_ == EscritorNfe::Nfe400) {
            const auto a = [&](const char* c) { return AparaControles(mercad(c)); };
            perigo = QStringLiteral(" Risco ") + a("RISCO") + QStringLiteral(" Grupo Emb. ") + a("GRUPOEMB") +
                     QStringLiteral(" Nome controlado: ") + a("NOMECONTROLADO") + QStringLiteral("  Concentracao: ") +
                     a("CONCENTRACAO") + QStringLiteral("  Densidade :") + a("DENSIDADE") + QStringLiteral("  NCM: ") +
                     a("NCM1");
        }
        if (!notaInternaRj()) {
            const bool controlado = mercad("IMPRIMIRNFR") == QLatin1String("S") && !mercad("NOMECONTROLADO").isEmpty();
            informacao = onu + (controlado ? perigo : QString());
        } else {
            const QString codigoH = escritor_ == EscritorNfe::SubLimite ? TextoNfe(linha, "IMPOSTO_CST") : codigo;
            QString resto;
            if (itemFcp && (codigoH.trimmed() == QLatin1String("00") || codigoH.trimmed() == QLatin1String("60")))
                resto = QStringLiteral("FCP - R$ : ") + valorFcp;
            if (!mercad("ONU").isEmpty() || !mercad("ONUSUB").isEmpty())
                resto += onu + perigo;
            informacao = resto;
        }
    }
    arquivo.adiciona(RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(n)).texto(informacao));

    ProdutoINfe p;
    p.codigo = cdmrc.trimmed();
    p.gtin = v310 ? QString() : QStringLiteral("SEM GTIN");
    p.descricao = (mercad("DESCRMERC") + QStringLiteral(" Embalagem : ") + TextoNfe(linha, "COR")).left(100).trimmed();
    p.ncm = TextoNfe(linha, "IMPOSTO_NCM");
    p.layout = arquivo.layout();
    p.cfop = cfopGravado;
    p.cfop.remove(QLatin1Char('.'));
    p.unidade = unidade;
    p.quantidade = QuatroCasasNfe(q);
    p.valor = QuatroCasasNfe(u);
    p.total = total;
    // The freight the base carries is declared on the item, and W02 adds it up.
    if (comFrete) {
        p.frete = DecimalOuVazio(freteItem);
        valores.vFrete = DecimalEscritoNfe(p.frete);
    }
    arquivo.adiciona(RegistroI(p));
    arquivo.adiciona(RegistroNfe(QStringLiteral("M")).vazio());
    arquivo.adiciona(RegistroNfe(QStringLiteral("N")));
    const LayoutNfe layout = arquivo.layout();

    EntradaIcmsNfe e;
    e.origem = TextoNfe(linha, "IMPOSTO_ORIGMERC");
    e.codigo = codigo;
    e.subgrupo = SubgrupoIcmsDoCodigo(RegimeDaLoja(loja_), codigo);
    // Without quantity and price the item's own base stands (CSOSN 900); a Simples writer's item at
    // no rate declares no base.
    const double baseDoItem = e.subgrupo == SubgrupoIcms::N10h && q * u == 0 ? NumeroDaLinha(linha, "VBC") : base;
    const bool semBase = simples() && aliquota == 0 &&
                         (e.subgrupo == SubgrupoIcms::N02 || e.subgrupo == SubgrupoIcms::N10);
    e.base = DecimalEscritoNfe(semBase ? QString() : DecimalNfe(baseDoItem));
    e.aliquota = aliquota;
    e.icms = DecimalEscritoNfe(ValorIcmsNfe(baseDoItem, aliquota));
    // The substitution rate on the same base, less the item's own ICMS.
    e.baseSt = DecimalEscritoNfe(DecimalNfe(base));
    e.aliquotaSt = NumeroDaLinha(linha, "IMPOSTO_ICMSSUBSTITUICAO");
    // The Simples credit on the item's value less its discount, at the rate of the firm that issues it.
    e.liquido = DecimalEscritoNfe(DecimalNfe(q * u - q * NumeroDaLinha(linha, "DESCONTO")));
    e.percentualCredito = NumeroDaLinha(loja_, "PERCENTUAL");
    // Retained before: the product's retained base and ICMS of one unit, and the rate borne.
    e.retido = RetidoAntesDoProdutoNfe(q, NumeroDaLinha(linha, "IMPOSTO_CUSTOSUBST"), NumeroDaLinha(linha, "IMPOSTO_VLRICMSST"),
                                       e.aliquotaSt);
    if (e.subgrupo == SubgrupoIcms::N02 && simples()) {
        e.percentualFcp = DecimalNfe(taxaFcp);
        e.valorFcp = itemFcp ? valorFcp : TotaisNfe::zero();
    }
    const IcmsDoItemNfe icms = GrupoIcmsDoItemNfe(e, layout);
    // The totals add the values as the records write them, so that each total is the sum of its items.
    AdicionaIcmsDoItemNfe(arquivo, icms, valores);

    // PIS and COFINS by the operation's switches: off, the "other operations" group; on, the rated
    // group of a product of kind "01"; on for another kind, no group.
    const auto grupo = [&](PisCofinsNfe::Tributo tributo, const char* chave, const char* tipo, Decimal& soma) {
        const bool ligado = TextoNfe(operacao_, chave) == QLatin1String("S");
        const QString tipoDoProduto = TextoNfe(linha, tipo);
        if (ligado && tipoDoProduto != QLatin1String("01"))
            return;
        const PisCofinsNfe g = GrupoPisCofins(tributo, ligado ? QStringLiteral("01") : QStringLiteral("99"), q * u);
        for (const RegistroNfe& r : g.linhas)
            if (!r.linhaVazia())
                arquivo.adiciona(r);
        soma = Decimal::fromDouble(g.valorEscrito, 2).value_or(CentavosNfe(0));
    };
    grupo(PisCofinsNfe::Pis, "USAPIS", "IMPOSTO_TIPOPIS", valores.vPIS);
    grupo(PisCofinsNfe::Cofins, "USACOFINS", "IMPOSTO_ESPECIECOFINS", valores.vCOFINS);

    const double ipi = NumeroDaLinha(linha, "IPIVALOR");
    // The IPI returned in full: its share and its value, which the free issuer's layout keeps in UA03.
    if (ipi > 0 && !v310) {
        RegistroNfe ua(QStringLiteral("UA"));
        ua.fixo(QStringLiteral("100.00"));
        if (layout == LayoutNfe::V400Simples) {
            arquivo.adiciona(ua);
            arquivo.adiciona(RegistroNfe(QStringLiteral("UA03")).fixo(DecimalNfe(ipi)));
        } else {
            arquivo.adiciona(ua.fixo(DecimalNfe(ipi)));
        }
        valores.vIPIDevol = DecimalEscritoNfe(DecimalNfe(ipi));
    }
}

} // namespace nfe
