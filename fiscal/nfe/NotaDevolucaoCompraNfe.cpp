#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

namespace notadevolucaocompranfe {

QVariantMap LinhaDevCompraNfe(Database& db, const QString& sql, const QVariantMap& parametros)
{
    return BuscaLinha(db, sql, parametros);
}

} // namespace notadevolucaocompranfe

NotaDevolucaoCompraNfe::NotaDevolucaoCompraNfe(Database& db, QString loja, int nboleto)
    : db_(db), loja_(std::move(loja)), nboleto_(nboleto)
{
}

void NotaDevolucaoCompraNfe::le()
{
    if (lido_)
        return;
    using notadevolucaocompranfe::LinhaDevCompraNfe;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}};
    cabecalho_ = LinhaDevCompraNfe(db_, QStringLiteral("select * from CABDEVCOMPRAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                                   chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A devolução %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(nboleto_)
                                .arg(loja_));
    lojaRow_ = LinhaDevCompraNfe(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    fornecedor_ = LinhaDevCompraNfe(db_, QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"),
                                    {{QStringLiteral("CDFRN"), cabecalho_.value(QStringLiteral("CDFRN"))}});
    Query q(db_, db_.defaultTransaction());
    q.setSql(QStringLiteral("select v.CDMRC, v.COR, v.QUANTIDADE, v.PRUNIT, v.DESCONTO, m.DESCRMERC, m.CDUND, m.CUSTO, "
                            "i.NCM, i.ORIGMERC, i.ESPECIETRIB, i.TIPOPIS, i.ESPECIECOFINS, i.VLRICMSST, i.CUSTOSUBST "
                            "from DEVMERC v left join MERCAD m on m.CDMRC = v.CDMRC left join IMPOSTOMERC i on i.CDMRC = v.CDMRC "
                            "where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA order by v.CDMRC, v.COR"));
    q.setParam(QStringLiteral("NBOLETO"), nboleto_);
    q.setParam(QStringLiteral("CDLOJA"), loja_);
    itens_.clear();
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap linha;
        for (const QString& campo : q.fieldNames())
            linha.insert(campo, q.fieldByName(campo).value());
        itens_.push_back(linha);
    }
    lido_ = true;
}

void NotaDevolucaoCompraNfe::confere()
{
    le();
    for (const QVariantMap& linha : itens_) {
        const QString codigo = AparadoNfe(linha, "ESPECIETRIB");
        const SubgrupoIcms s = SubgrupoDoCodigo(codigo, true);
        // Layout 2.00 as these notes write it has no record for "10" (N03).
        if (s == SubgrupoIcms::Nenhum || s == SubgrupoIcms::N03)
            throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) tem a situação tributária do ICMS \"%3\", para a qual a "
                                               "Nf-e não tem registro: a Nf-e não foi gerada.")
                                    .arg(AparadoNfe(linha, "CDMRC"), AparadoNfe(linha, "DESCRMERC"), codigo));
    }
}

ArquivoNfe NotaDevolucaoCompraNfe::monta(const QString& numero)
{
    confere();
    descontos_ = st_ = baseIcms_ = valorIcms_ = baseSt_ = valorSt_ = pis_ = cofins_ = 0;
    ArquivoNfe a;
    a.adiciona(RegistroNfe(QStringLiteral("NOTAFISCAL")).fixo(QStringLiteral("1")));
    a.adiciona(RegistroNfe(QStringLiteral("A")).fixo(QStringLiteral("2.00")).fixo(QStringLiteral("NFe")));

    // The store's codes, read after the number: one file whether or not its district and city exist.
    const QString uf = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db_,
                                  TextoNfe(lojaRow_, "ESTADO"));
    const QString cidade = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db_,
                                              TextoNfe(lojaRow_, "CODCID"));
    const QString natureza = BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db_,
                                        TextoNfe(cabecalho_, "CFOP"))
                                 .left(50)
                                 .trimmed();
    const QString data = DataNfe(cabecalho_.value(QStringLiteral("DTDEVOL")).toDate());
    RegistroNfe b(QStringLiteral("B"));
    b.texto(uf).vazio().texto(natureza).fixo(QStringLiteral("0")).fixo(QStringLiteral("55")).fixo(QStringLiteral("0"));
    b.fixo(numero).fixo(data).fixo(data).vazio().fixo(QStringLiteral("1")).texto(cidade);
    b.fixo(QStringLiteral("1")).fixo(QStringLiteral("1")).vazio().fixo(QStringLiteral("1")).fixo(QStringLiteral("1"));
    a.adiciona(b.fixo(QStringLiteral("3")).fixo(QStringLiteral("2.2.14")));

    a.adiciona(RegistroC(lojaRow_, TextoNfe(lojaRow_, "TP1"), true));
    a.adiciona(RegistroC02(lojaRow_));
    a.adiciona(RegistroC05(db_, lojaRow_, false));

    a.adiciona(RegistroNfe(QStringLiteral("E")).texto(TextoNfe(fornecedor_, "RAZAO")).texto(TextoNfe(fornecedor_, "INSCEST")).fecha());
    // A supplier kept by its CPF alone is a person: E03, not an empty E02.
    const QString cgc = AparadoNfe(fornecedor_, "CGC");
    const QString cpf = AparadoNfe(fornecedor_, "CPF");
    if (cgc.isEmpty() && !cpf.isEmpty())
        a.adiciona(RegistroNfe(QStringLiteral("E03")).texto(cpf));
    else
        a.adiciona(RegistroNfe(QStringLiteral("E02")).texto(TextoNfe(fornecedor_, "CGC")));
    EnderecoNfe e;
    e.rua = AparadoNfe(fornecedor_, "LOGRADOURO") + QLatin1Char(' ') + TextoNfe(fornecedor_, "ENDERECO");
    e.numero = TextoNfe(fornecedor_, "NUMERO");
    e.complemento = TextoNfe(fornecedor_, "COMPLEMENTO");
    e.codbai = TextoNfe(fornecedor_, "CDBAI");
    e.codcid = TextoNfe(fornecedor_, "CDCID");
    e.uf = TextoNfe(fornecedor_, "CDUF");
    e.cep = TextoNfe(fornecedor_, "CEP");
    e.fone = TextoNfe(fornecedor_, "TELEFONE");
    a.adiciona(RegistroE05(db_, e).fecha());

    int n = 0;
    for (const QVariantMap& linha : itens_)
        item(a, ++n, linha);

    const double total = NumeroDaLinha(cabecalho_, "TOTBOLETO");
    TotaisNfe t;
    t.vBC = DecimalNfe(baseIcms_);
    t.vICMS = DecimalNfe(valorIcms_);
    t.vBCST = DecimalNfe(baseSt_);
    t.vST = DecimalNfe(valorSt_);
    t.vProd = DecimalNfe(total + descontos_);
    t.vDesc = DecimalNfe(descontos_);
    t.vPIS = DecimalNfe(pis_);
    t.vCOFINS = DecimalNfe(cofins_);
    t.vNF = DecimalNfe(total + st_);
    a.adiciona(RegistroNfe(QStringLiteral("W")));
    a.adiciona(RegistroW02(t, LayoutTotais::V200));
    a.adiciona(RegistroNfe(QStringLiteral("X")).fixo(QStringLiteral("0")));
    a.adiciona(RegistroNfe(QStringLiteral("Z")).vazio().texto(AvisoConsumidorRj() + QLatin1Char(' ') + AvisoAssembleiaRj()));
    return a;
}

void NotaDevolucaoCompraNfe::item(ArquivoNfe& a, int n, const QVariantMap& linha)
{
    const double quantidade = NumeroDaLinha(linha, "QUANTIDADE");
    const double preco = NumeroDaLinha(linha, "PRUNIT");
    const double descontoUnitario = NumeroDaLinha(linha, "DESCONTO");
    const double desconto = descontoUnitario * quantidade;
    descontos_ += desconto;
    const QString total = DecimalNfe(quantidade * preco);

    a.adiciona(RegistroNfe(QStringLiteral("H")).fixo(QString::number(n)));
    ProdutoINfe p;
    p.codigo = TextoNfe(linha, "CDMRC").trimmed();
    p.descricao = TextoNfe(linha, "DESCRMERC").left(100).trimmed();
    p.ncm = TextoNfe(linha, "NCM");
    p.cfop = TextoNfe(cabecalho_, "CFOP").remove(QLatin1Char('.'));
    p.unidade = TextoNfe(linha, "CDUND");
    p.quantidade = QuatroCasasNfe(quantidade);
    p.valor = QuatroCasasNfe(preco);
    p.total = total;
    if (desconto > 0)
        p.desconto = DecimalNfe(desconto);
    a.adiciona(RegistroI(p));
    a.adiciona(RegistroNfe(QStringLiteral("M")));
    a.adiciona(RegistroNfe(QStringLiteral("N")));

    // The return's rate on every item; an empty one is 0.
    const double aliquota = NumeroDaLinha(cabecalho_, "ICMS");
    const QString taxa = QString::number(static_cast<qint64>(aliquota)) + QStringLiteral(".00");
    const double icms = aliquota * quantidade * preco / 100;
    const QString icmsTexto = DecimalNfe(icms);
    const QString codigo = AparadoNfe(linha, "ESPECIETRIB");
    const QString origem = TextoNfe(linha, "ORIGMERC");
    const double credito = NumeroDaLinha(lojaRow_, "PERCENTUAL");
    switch (SubgrupoDoCodigo(codigo, true)) {
    case SubgrupoIcms::N10f:
        // The substitution is computed with the return's rate, and that is the rate the record carries.
        a.adiciona(RegistroN10f({total, taxa, icmsTexto}));
        st_ += icms;
        baseSt_ += total.toDouble();
        valorSt_ += icmsTexto.toDouble();
        break;
    case SubgrupoIcms::N06:
        a.adiciona(RegistroN06({origem, codigo}));
        break;
    case SubgrupoIcms::N08:
        a.adiciona(RegistroN08({origem, codigo, DecimalNfe(NumeroDaLinha(linha, "CUSTO") * quantidade),
                                DecimalNfe(NumeroDaLinha(linha, "VLRICMSST") * quantidade)}));
        break;
    case SubgrupoIcms::N10c:
        a.adiciona(RegistroN10c({origem, codigo, DecimalNfe(credito), DecimalNfe(quantidade * preco * credito / 100)}));
        break;
    case SubgrupoIcms::N10d:
        a.adiciona(RegistroN10d({origem, codigo}));
        break;
    case SubgrupoIcms::N10:
        a.adiciona(RegistroN10({origem, codigo, total, taxa, icmsTexto}));
        baseIcms_ += total.toDouble();
        valorIcms_ += icmsTexto.toDouble();
        break;
    case SubgrupoIcms::N02: {
        IcmsN02 v{origem, codigo, total, taxa, icmsTexto};
        v.fechado = true;
        a.adiciona(RegistroN02(v));
        baseIcms_ += total.toDouble();
        valorIcms_ += icmsTexto.toDouble();
        break;
    }
    case SubgrupoIcms::N10g:
        a.adiciona(RegistroN10g({origem, codigo, DecimalNfe(NumeroDaLinha(linha, "CUSTOSUBST")),
                                 DecimalNfe(NumeroDaLinha(linha, "VLRICMSST"))}));
        break;
    case SubgrupoIcms::N03:
    case SubgrupoIcms::Nenhum:
        break;   // refused by confere
    }

    // PIS and COFINS on the net amount they are computed on, under the product's own code.
    const double liquido = quantidade * (preco - descontoUnitario);
    for (PisCofinsNfe::Tributo tributo : {PisCofinsNfe::Pis, PisCofinsNfe::Cofins}) {
        const PisCofinsNfe g =
            GrupoPisCofins(tributo, TextoNfe(linha, tributo == PisCofinsNfe::Pis ? "TIPOPIS" : "ESPECIECOFINS"), liquido);
        for (const RegistroNfe& r : g.linhas)
            if (!r.linhaVazia())
                a.adiciona(r);
        (tributo == PisCofinsNfe::Pis ? pis_ : cofins_) += g.valorEscrito;
    }
}

void GeraNfeDevolucaoCompra(Query& lista, const QString& loja)
{
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada."));
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaDevolucaoCompraNfe nota(db, loja, nboleto);
    const PastaNfe pasta{PastaExe + QStringLiteral("NF_E\\"), QStringLiteral("\r") + PastaExe + QStringLiteral("NF_E")};
    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    // Every press stamps the return's own exits again.
    etapas.carimba = [&](Transaction& t, int numero, bool) { CarimbaMovimentosNfe(t, loja, nboleto, QStringLiteral("53"), numero); };
    etapas.monta = [&](const QString& numero) { return nota.monta(numero); };
    DocumentoNfe documento{loja, nboleto, QString(), QStringLiteral("A devolução %1").arg(nboleto)};
    documento.tabela = QStringLiteral("CABDEVCOMPRAS");
    FechaExportacaoNfe(lista, nboleto, ExportaNfe(db, documento, pasta, etapas), pasta);
}

} // namespace nfe
