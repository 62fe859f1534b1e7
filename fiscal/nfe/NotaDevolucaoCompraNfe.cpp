#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"

#include "core/ErroAplicacao.h"
#include "core/BuscaCampo.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/Layout200Nfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

NotaDevolucaoCompraNfe::NotaDevolucaoCompraNfe(Database& db, QString loja, int nboleto)
    : db_(db), loja_(std::move(loja)), nboleto_(nboleto)
{
}

void NotaDevolucaoCompraNfe::le()
{
    if (lido_)
        return;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABDEVCOMPRAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                                   chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A devolução %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(nboleto_)
                                .arg(loja_));
    lojaRow_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    fornecedor_ = BuscaLinha(db_, QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"),
                                    {{QStringLiteral("CDFRN"), cabecalho_.value(QStringLiteral("CDFRN"))}});
    itens_ = BuscaLinhas(db_, QStringLiteral("select v.CDMRC, v.COR, v.QUANTIDADE, v.PRUNIT, v.DESCONTO, m.DESCRMERC, m.CDUND, m.CUSTO, "
                            "i.NCM, i.ORIGMERC, i.ESPECIETRIB, i.TIPOPIS, i.ESPECIECOFINS, i.VLRICMSST, i.CUSTOSUBST, "
                            "i.ICMSSUBSTITUICAO from DEVMERC v left join MERCAD m on m.CDMRC = v.CDMRC left join IMPOSTOMERC i on i.CDMRC = v.CDMRC "
                            "where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA order by v.CDMRC, v.COR"), {{QStringLiteral("NBOLETO"), nboleto_}, {QStringLiteral("CDLOJA"), loja_}});
    lido_ = true;
}

void NotaDevolucaoCompraNfe::confere()
{
    le();
    for (const QVariantMap& linha : itens_)
        ConfereIcmsNfe200(TextoNfe(linha, "ESPECIETRIB"), TextoNfe(linha, "CDMRC"), TextoNfe(linha, "DESCRMERC"),
                          Grupo202::ComIpi);
}

ArquivoNfe NotaDevolucaoCompraNfe::monta(const QString& numero)
{
    confere();
    somas_ = SomasItens200();
    ArquivoNfe a(LayoutNfe::V200);
    InicioNfe(a);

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
    IdentificacaoNfe200 b;
    b.cUF = uf;
    b.natOp = natureza;
    b.indPag = QStringLiteral("0");
    b.nNF = numero;
    b.dEmi = b.dSaiEnt = data;
    b.cMunFG = cidade;
    a.adiciona(RegistroB200(b));

    a.adiciona(RegistroC(lojaRow_, TextoNfe(lojaRow_, "TP1"), true));
    a.adiciona(RegistroC02(lojaRow_));
    a.adiciona(RegistroC05(db_, lojaRow_, false));

    a.adiciona(RegistroNfe(QStringLiteral("E")).texto(TextoNfe(fornecedor_, "RAZAO")).texto(InscricaoNfe(TextoNfe(fornecedor_, "INSCEST"))).fecha());
    // A supplier kept by its CPF alone is a person: E03, not an empty E02.
    const QString cgc = AparadoNfe(fornecedor_, "CGC");
    const QString cpf = AparadoNfe(fornecedor_, "CPF");
    if (cgc.isEmpty() && !cpf.isEmpty())
        a.adiciona(RegistroE03(cpf));
    else
        a.adiciona(RegistroE02(TextoNfe(fornecedor_, "CGC")));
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
    t.vBC = DecimalNfe(somas_.baseIcms);
    t.vICMS = DecimalNfe(somas_.valorIcms);
    t.vBCST = DecimalNfe(somas_.baseSt);
    t.vST = DecimalNfe(somas_.valorSt);
    t.vProd = DecimalNfe(total + somas_.descontos);
    t.vDesc = DecimalNfe(somas_.descontos);
    t.vPIS = DecimalNfe(somas_.pis);
    t.vCOFINS = DecimalNfe(somas_.cofins);
    // The substitution the "202" items retain is charged on top of the goods.
    t.vNF = DecimalNfe(total + somas_.valorSt);
    a.adiciona(RegistroNfe(QStringLiteral("W")));
    a.adiciona(RegistroW02(t, LayoutNfe::V200));
    a.adiciona(RegistroNfe(QStringLiteral("X")).fixo(QStringLiteral("0")));
    a.adiciona(RegistroZ200());
    return a;
}

void NotaDevolucaoCompraNfe::item(ArquivoNfe& a, int n, const QVariantMap& linha)
{
    ItemNfe200 v;
    v.codigo = TextoNfe(linha, "CDMRC");
    v.descricao = TextoNfe(linha, "DESCRMERC");
    v.ncm = TextoNfe(linha, "NCM");
    v.cfop = TextoNfe(cabecalho_, "CFOP");   // the return's operation on every item
    v.unidade = TextoNfe(linha, "CDUND");
    v.quantidade = NumeroDaLinha(linha, "QUANTIDADE");
    v.preco = NumeroDaLinha(linha, "PRUNIT");
    v.descontoUnitario = NumeroDaLinha(linha, "DESCONTO");
    v.aliquota = NumeroDaLinha(cabecalho_, "ICMS");   // the return's rate; an empty one is 0
    v.situacao = TextoNfe(linha, "ESPECIETRIB");
    v.origem = TextoNfe(linha, "ORIGMERC");
    v.custo = NumeroDaLinha(linha, "CUSTO");
    v.icmsStUnitario = NumeroDaLinha(linha, "VLRICMSST");
    v.baseStUnitaria = NumeroDaLinha(linha, "CUSTOSUBST");
    v.aliquotaSt = NumeroDaLinha(linha, "ICMSSUBSTITUICAO");
    v.percentualCredito = NumeroDaLinha(lojaRow_, "PERCENTUAL");
    v.pis = TextoNfe(linha, "TIPOPIS");
    v.cofins = TextoNfe(linha, "ESPECIECOFINS");
    EscreveItemNfe200(a, n, v, somas_, Grupo202::ComIpi);
}

void GeraNfeDevolucaoCompra(Query& lista, const QString& loja)
{
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada."));
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaDevolucaoCompraNfe nota(db, loja, nboleto);
    const PastaNfe pasta = PastaNfe200();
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
