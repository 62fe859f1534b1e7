#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

namespace notaoutramovimentacaonfe {

enum class IcmsOutraMov { N10f, N06, N08, N10c, N10d, N10, N02, N10g, N10h, Nenhum };

// The ICMS record of a tax code, the first rule that matches: 101, 102 and 400 compared as stored,
// the others with their blanks ignored.
IcmsOutraMov IcmsDoCodigo(const QString& codigo)
{
    const QString t = codigo.trimmed();
    const auto e = [&](std::initializer_list<const char*> l) {
        for (const char* c : l)
            if (t == QLatin1String(c))
                return true;
        return false;
    };
    if (e({"201", "202", "203"}))
        return IcmsOutraMov::N10f;
    if (e({"40", "41", "50"}))
        return IcmsOutraMov::N06;
    if (e({"60"}))
        return IcmsOutraMov::N08;
    if (codigo == QLatin1String("101"))
        return IcmsOutraMov::N10c;
    if (codigo == QLatin1String("102") || codigo == QLatin1String("400"))
        return IcmsOutraMov::N10d;
    if (e({"90"}))
        return IcmsOutraMov::N10;
    if (e({"00"}))
        return IcmsOutraMov::N02;
    if (e({"500"}))
        return IcmsOutraMov::N10g;
    if (e({"900"}))
        return IcmsOutraMov::N10h;
    return IcmsOutraMov::Nenhum;
}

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
    destinatario_ = codigo.isNull() ? QVariantMap()
                    : fornecedor_   ? BuscaLinha(db_, QStringLiteral("select * from FORNEC where CDFRN = :C"), {{QStringLiteral("C"), codigo}})
                                    : BuscaLinha(db_, QStringLiteral("select * from CLIENTES where CDCLIE = :C"),
                                                 {{QStringLiteral("C"), codigo}});
    const QString quem = fornecedor_ ? QStringLiteral("O fornecedor") : QStringLiteral("O cliente");
    if (destinatario_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("%1 %2 da movimentação %3 não está cadastrado: a Nf-e não foi gerada.")
                                .arg(quem, codigo.isNull() ? QStringLiteral("(sem código)") : dbvalue::toString(codigo))
                                .arg(movimento_.nboleto));
    const QString indicador = indicadorDoDestinatario();
    if (indicador != QLatin1String("1") && indicador != QLatin1String("2") && indicador != QLatin1String("9"))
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
        const QString codigoIcms = TextoNfe(imposto, "ESPECIETRIB");
        // An empty ICMS line would reach the state's program as a note it cannot issue.
        if (notaoutramovimentacaonfe::IcmsDoCodigo(codigoIcms) == notaoutramovimentacaonfe::IcmsOutraMov::Nenhum)
            throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) tem a situação tributária do ICMS \"%3\", para a qual a "
                                               "Nf-e não tem registro: a Nf-e não foi gerada.")
                                    .arg(cdmrc.trimmed(),
                                         BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"),
                                                    QStringLiteral("MERCAD"), db_, cdmrc)
                                             .trimmed(),
                                         codigoIcms));
        for (auto it = imposto.begin(); it != imposto.end(); ++it)
            linha.insert(QStringLiteral("IMPOSTO_") + it.key(), it.value());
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
    if (!indicador.isNull())
        return dbvalue::toString(indicador);
    return TextoNfe(destinatario_, "INSCEST").trimmed().isEmpty() ? QStringLiteral("2") : QStringLiteral("1");
}

void NotaOutraMovimentacaoNfe::confere()
{
    le();
}

ArquivoNfe NotaOutraMovimentacaoNfe::monta(const QString& numero)
{
    le();
    baseIcms_ = valorIcms_ = baseSt_ = valorSt_ = pis_ = cofins_ = 0;
    ArquivoNfe arquivo;
    arquivo.adiciona(RegistroNfe(QStringLiteral("NOTAFISCAL")).fixo(QStringLiteral("1")));
    arquivo.adiciona(RegistroNfe(QStringLiteral("A")).fixo(QStringLiteral("4.00")).fixo(QStringLiteral("NFe")));

    const QString ufLoja = TextoNfe(loja_, "ESTADO");
    const QString ufDestino = TextoNfe(destinatario_, fornecedor_ ? "CDUF" : "ESTRES");
    IdentificacaoNfe b;
    b.cUF = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db_, ufLoja);
    b.natOp = AparaControles(TextoNfe(operacao_, "DESCROP").left(50));
    b.nNF = numero;
    b.dhEmi = DataHoraNfe(relogio_->agora());
    b.dhSaiEnt = SaidaNfe(cabecalho_, *relogio_);
    b.tpNF = TextoNfe(cabecalho_, "TIPONFE");
    b.idDest = !ufDestino.isEmpty() && ufDestino == ufLoja ? QStringLiteral("1") : QStringLiteral("2");
    b.cMunFG = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db_,
                                  TextoNfe(loja_, "CODCID"));
    b.finNFe = TextoNfe(cabecalho_, "FIMEMISSAO");
    arquivo.adiciona(RegistroB400(b));
    for (const char* chave : {"CHAVENFEREFERENCIA1", "CHAVENFEREFERENCIA2", "CHAVENFEREFERENCIA3", "CHAVENFEREFERENCIA4"})
        if (!AparadoNfe(cabecalho_, chave).isEmpty())
            arquivo.adiciona(RegistroNfe(QStringLiteral("BA02")).texto(AparadoNfe(cabecalho_, chave)));

    arquivo.adiciona(RegistroC(loja_, TextoNfe(loja_, "TP1"), true));
    arquivo.adiciona(RegistroC02(loja_));
    arquivo.adiciona(RegistroC05(db_, loja_, true));
    destinatario(arquivo);

    int n = 0;
    for (const QVariantMap& linha : itens_)
        item(arquivo, ++n, linha);

    const double ipiDevolvido = NumeroDaLinha(cabecalho_, "OUTRASDESP");
    const QString total = DecimalNfe(NumeroDaLinha(cabecalho_, "TOTBOLETO"));
    TotaisNfe t;
    t.vBC = DecimalNfe(baseIcms_);
    t.vICMS = DecimalNfe(valorIcms_);
    t.vBCST = DecimalNfe(baseSt_);
    t.vST = DecimalNfe(valorSt_);
    t.vProd = t.vNF = total;
    t.vIPIDevol = DecimalNfe(ipiDevolvido);
    t.vPIS = DecimalNfe(pis_);
    t.vCOFINS = DecimalNfe(cofins_);
    arquivo.adiciona(RegistroNfe(QStringLiteral("W")));
    arquivo.adiciona(RegistroW02(t, LayoutTotais::V400));
    arquivo.adiciona(RegistroNfe(QStringLiteral("W12a")).fixo(DecimalNfe(ipiDevolvido)).fecha());

    arquivo.adiciona(RegistroNfe(QStringLiteral("X"))
                         .fixo(TextoNfe(cabecalho_, "CONTAFRETE") == QLatin1String("0") ? QStringLiteral("0")
                                                                                         : QStringLiteral("1")));
    RegistrosTransportadorNfe(arquivo, db_, cabecalho_);
    arquivo.adiciona(RegistroX26(cabecalho_));
    arquivo.adiciona(RegistroNfe(QStringLiteral("YA")).fecha());
    arquivo.adiciona(
        RegistroNfe(QStringLiteral("YA01")).vazio().fixo(QStringLiteral("90")).fixo(QStringLiteral("0.00")).fecha());
    // The record writer blanks a line break typed in the memo, so the text stays one field of one line.
    const QString z = AparadoNfe(cabecalho_, "OBS") + QLatin1Char(' ') + AvisoConsumidorRj() + QLatin1Char(' ') +
                      AvisoAssembleiaRj();
    arquivo.adiciona(RegistroNfe(QStringLiteral("Z")).vazio().texto(z.left(5000)));
    return arquivo;
}

void NotaOutraMovimentacaoNfe::destinatario(ArquivoNfe& arquivo) const
{
    const QVariantMap& d = destinatario_;
    const QString indicador = indicadorDoDestinatario();
    const QString inscricao = TextoNfe(d, "INSCEST");
    if (fornecedor_) {
        arquivo.adiciona(RegistroE400(TextoNfe(d, "RAZAO"), indicador, inscricao, TextoNfe(d, "EMAIL")));
    } else {
        RegistroNfe e(QStringLiteral("E"));
        e.texto(TextoNfe(d, "NOME")).fixo(indicador);
        if (indicador != QLatin1String("2"))
            e.texto(inscricao);
        arquivo.adiciona(e.fecha());
    }
    // A person's CPF where the register has no CNPJ: an empty E02 would leave the note without one.
    const bool pessoa = fornecedor_ ? TextoNfe(d, "CGC").trimmed().isEmpty() && !TextoNfe(d, "CPF").trimmed().isEmpty()
                                    : TextoNfe(d, "TIPO") == QLatin1String("F");
    if (pessoa)
        arquivo.adiciona(RegistroNfe(QStringLiteral("E03")).texto(TextoNfe(d, "CPF")));
    else
        arquivo.adiciona(RegistroNfe(QStringLiteral("E02")).texto(TextoNfe(d, "CGC")));

    EnderecoNfe e;
    if (fornecedor_) {
        e = {AparadoNfe(d, "LOGRADOURO") + QLatin1Char(' ') + AparadoNfe(d, "ENDERECO"), AparadoNfe(d, "NUMERO"),
             AparadoNfe(d, "COMPLEMENTO"), TextoNfe(d, "CDBAI"), TextoNfe(d, "CDCID"), TextoNfe(d, "CDUF"),
             TextoNfe(d, "CEP"), TextoNfe(d, "TELEFONE")};
    } else {
        e = {AparadoNfe(d, "LOGRADOURO") + QLatin1Char(' ') + AparadoNfe(d, "ENDRES"), AparadoNfe(d, "NUMERO"),
             AparadoNfe(d, "COMPLEMENTO"), TextoNfe(d, "BAIRES"), TextoNfe(d, "CIDRES"), TextoNfe(d, "ESTRES"),
             TextoNfe(d, "CEPRES"), TextoNfe(d, "FONERES")};
    }
    arquivo.adiciona(RegistroE05(db_, e).fecha());
}

void NotaOutraMovimentacaoNfe::item(ArquivoNfe& arquivo, int n, const QVariantMap& linha)
{
    using notaoutramovimentacaonfe::IcmsOutraMov;
    const QString cdmrc = TextoNfe(linha, "CDMRC");
    const auto mercad = [&](const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
    };
    const double q = NumeroDaLinha(linha, "QUANTIDADE");
    const double u = NumeroDaLinha(linha, "PRUNIT");
    const QString total = DecimalNfe(q * u);
    const QString unidade = TextoNfe(linha, "UNIDADE").isEmpty() ? mercad("CDUND") : TextoNfe(linha, "UNIDADE");

    arquivo.adiciona(RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(n)));
    ProdutoINfe p;
    p.codigo = cdmrc.trimmed();
    p.gtin = QStringLiteral("SEM GTIN");
    p.descricao = (mercad("DESCRMERC") + QStringLiteral(" Embalagem : ") + TextoNfe(linha, "COR")).left(100).trimmed();
    p.ncm = TextoNfe(linha, "IMPOSTO_NCM");
    p.cfop = TextoNfe(linha, "CFOP").remove(QLatin1Char('.'));
    p.unidade = unidade;
    p.quantidade = QuatroCasasNfe(q);
    p.valor = QuatroCasasNfe(u);
    p.total = total;
    arquivo.adiciona(RegistroI(p));
    arquivo.adiciona(RegistroNfe(QStringLiteral("M")));
    arquivo.adiciona(RegistroNfe(QStringLiteral("N")));

    const QString codigo = TextoNfe(linha, "IMPOSTO_ESPECIETRIB");
    const QString origem = TextoNfe(linha, "IMPOSTO_ORIGMERC");
    const int aliquota = static_cast<int>(dbvalue::toInt64(linha.value(QStringLiteral("ICMS"))));
    const QString taxa = NumeroNfe(aliquota) + QStringLiteral(".00");
    const QString valor = DecimalNfe(aliquota * q * u / 100);
    // The credit rate of the firm that issues the note.
    const double credito = NumeroDaLinha(loja_, "PERCENTUAL");
    // The totals add the values as the records write them, so that each total is the sum of its items.
    const auto soma = [](double& t, const QString& escrito) { t += escrito.toDouble(); };
    RegistroNfe icms;
    switch (notaoutramovimentacaonfe::IcmsDoCodigo(codigo)) {
    case IcmsOutraMov::N10f: {
        IcmsN10f v{total, taxa, valor, codigo.trimmed()};
        icms = RegistroN10f(v);
        soma(baseSt_, v.baseSt);
        soma(valorSt_, v.valorSt);
        break;
    }
    case IcmsOutraMov::N06:
        icms = RegistroN06({origem, codigo, true});
        break;
    case IcmsOutraMov::N08: {
        const double custo = BuscaValor(QStringLiteral("CUSTO"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
        icms = RegistroN08({origem, codigo, DecimalNfe(custo * q), DecimalNfe(NumeroDaLinha(linha, "IMPOSTO_VLRICMSST") * q)});
        break;
    }
    case IcmsOutraMov::N10c:
        icms = RegistroN10c({origem, codigo, DecimalNfe(credito), DecimalNfe(credito * q * u / 100)});
        break;
    case IcmsOutraMov::N10d:
        icms = RegistroN10d({origem, codigo});
        break;
    case IcmsOutraMov::N10: {
        const IcmsN10 v{origem, codigo, total, taxa, valor};
        icms = RegistroN10(v);
        soma(baseIcms_, v.base);
        soma(valorIcms_, v.valor);
        break;
    }
    case IcmsOutraMov::N02: {
        const IcmsN02 v{origem, codigo, total, taxa, valor, QString(), QString(), true};
        icms = RegistroN02(v);
        soma(baseIcms_, v.base);
        soma(valorIcms_, v.valor);
        break;
    }
    case IcmsOutraMov::N10g:
        icms = RegistroN10g({origem, codigo, DecimalNfe(NumeroDaLinha(linha, "IMPOSTO_CUSTOSUBST")),
                             DecimalNfe(NumeroDaLinha(linha, "IMPOSTO_VLRICMSST")), true});
        break;
    case IcmsOutraMov::N10h: {
        // Without quantity and price the item's own base stands.
        const double base = q * u == 0 ? NumeroDaLinha(linha, "VBC") : q * u;
        const IcmsN10h v{origem, codigo, DecimalNfe(base), taxa, DecimalNfe(aliquota * base / 100)};
        icms = RegistroN10h(v);
        soma(baseIcms_, v.base);
        soma(valorIcms_, v.valor);
        break;
    }
    case IcmsOutraMov::Nenhum:
        break;   // refused when read
    }
    arquivo.adiciona(icms);

    // PIS and COFINS by the operation's switches: off, the "other operations" group; on, the rated
    // group of a product of kind "01"; on for another kind, no group.
    const auto grupo = [&](PisCofinsNfe::Tributo tributo, const char* chave, const char* tipo, double& soma) {
        const bool ligado = TextoNfe(operacao_, chave) == QLatin1String("S");
        const QString tipoDoProduto = TextoNfe(linha, tipo);
        if (ligado && tipoDoProduto != QLatin1String("01"))
            return;
        const PisCofinsNfe g = GrupoPisCofins(tributo, ligado ? QStringLiteral("01") : QStringLiteral("99"), q * u);
        for (const RegistroNfe& r : g.linhas)
            if (!r.linhaVazia())
                arquivo.adiciona(r);
        soma += g.valorEscrito;
    };
    grupo(PisCofinsNfe::Pis, "USAPIS", "IMPOSTO_TIPOPIS", pis_);
    grupo(PisCofinsNfe::Cofins, "USACOFINS", "IMPOSTO_ESPECIECOFINS", cofins_);

    const double ipi = NumeroDaLinha(linha, "IPIVALOR");
    if (ipi > 0)
        arquivo.adiciona(RegistroNfe(QStringLiteral("UA")).fixo(total).fixo(QStringLiteral("100.00")).fixo(p.quantidade)
                             .fixo(DecimalNfe(ipi)));
}

} // namespace nfe
