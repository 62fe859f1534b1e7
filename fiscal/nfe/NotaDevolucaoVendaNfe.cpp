#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

NotaDevolucaoVendaNfe::NotaDevolucaoVendaNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio)
    : db_(db), loja_(std::move(loja)), nboleto_(nboleto), relogio_(relogio)
{
}

void NotaDevolucaoVendaNfe::le()
{
    if (lido_)
        return;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABDEVVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"), chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A devolução %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(nboleto_)
                                .arg(loja_));
    lojaRow_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    cliente_ = BuscaLinha(db_, QStringLiteral("select * from CLIENTES where CDCLIE = :CDCLIE"),
                          {{QStringLiteral("CDCLIE"), cabecalho_.value(QStringLiteral("CDCLIE"))}});
    // In item order, so that the same return always gives the same file.
    linhas_ = BuscaLinhas(db_, QStringLiteral("select d.CDMRC, d.COR, d.ITEM, d.QUANTIDADE, d.PRUNIT, d.DESCONTO, d.CFOP, d.ICMS, m.DESCRMERC, "
                            "m.CDUND, m.CUSTO, i.NCM, i.ORIGMERC, i.ESPECIETRIB, i.TIPOPIS, i.ESPECIECOFINS, i.VLRICMSST, "
                            "i.CUSTOSUBST from DEVMERCVENDAS d join CABDEVVENDAS c on ")
             + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("d"), QStringLiteral("c"))
             + QStringLiteral(" left join MERCAD m on m.CDMRC = d.CDMRC left join IMPOSTOMERC i on i.CDMRC = d.CDMRC "
                              "where c.CDLOJA = :CDLOJA and c.NBOLETO = :NBOLETO order by d.ITEM, d.CDMRC, d.COR"), {{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}});
    lido_ = true;
}

void NotaDevolucaoVendaNfe::confere()
{
    le();
    ConfereEnderecoLojaNfe200(db_, loja_, lojaRow_);
    for (const QVariantMap& linha : linhas_)
        ConfereIcmsNfe200(TextoNfe(linha, "ESPECIETRIB"), TextoNfe(linha, "CDMRC"), TextoNfe(linha, "DESCRMERC"), Grupo202::Sem);
}

ArquivoNfe NotaDevolucaoVendaNfe::monta(const QString& numero)
{
    confere();
    somas_ = SomasItens200();
    produtos_.clear();
    ArquivoNfe a(LayoutNfe::V200);
    InicioNfe(a);

    RelogioNfe relogioDaEstacao;
    const RelogioNfe& relogio = relogio_ ? *relogio_ : relogioDaEstacao;
    const QString cfop = TextoNfe(cabecalho_, "CFOP");
    IdentificacaoNfe200 b;
    b.indPag = TextoNfe(cabecalho_, "TIPO") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    b.nNF = numero;
    b.dEmi = DataNfe(relogio.agora().date());
    // Goods coming back under an entry CFOP make an entry note.
    b.tpNF = TipoNotaDoCfop(cfop);
    EmitenteNfe200(a, db_, lojaRow_, cfop, b);

    a.adiciona(RegistroNfe(QStringLiteral("E")).texto(TextoNfe(cliente_, "NOME")).texto(InscricaoNfe(TextoNfe(cliente_, "INSCEST"))).fecha());
    if (TextoNfe(cliente_, "TIPO") == QLatin1String("F"))
        a.adiciona(RegistroE03(TextoNfe(cliente_, "CPF")));
    else
        a.adiciona(RegistroE02(TextoNfe(cliente_, "CGC")));
    EnderecoNfe e;
    e.rua = AparadoNfe(cliente_, "LOGRADOURO") + QLatin1Char(' ') + TextoNfe(cliente_, "ENDRES");
    e.numero = TextoNfe(cliente_, "NUMERO");
    e.complemento = TextoNfe(cliente_, "COMPLEMENTO");
    e.codbai = TextoNfe(cliente_, "BAIRES");
    e.codcid = TextoNfe(cliente_, "CIDRES");
    e.uf = TextoNfe(cliente_, "ESTRES");
    e.cep = TextoNfe(cliente_, "CEPRES");
    e.fone = TextoNfe(cliente_, "FONERES");
    a.adiciona(RegistroE05(db_, e).fecha());

    int n = 0;
    for (const QVariantMap& linha : linhas_) {
        ItemNfe200 v = ProdutoDaLinhaNfe200(linha, lojaRow_);
        v.cfop = TextoNfe(linha, "CFOP");
        v.quantidade = NumeroDaLinha(linha, "QUANTIDADE");
        v.preco = NumeroDaLinha(linha, "PRUNIT") - NumeroDaLinha(linha, "DESCONTO");   // the net price
        v.aliquota = NumeroDaLinha(linha, "ICMS");
        const RegistroNfe i = EscreveItemNfe200(a, ++n, v, somas_);
        ItemDevolucaoVendaNfe p;
        p.id = n;
        p.nome = i.campo(3).left(100);
        p.qtd = i.campo(8).left(50);
        p.valor = i.campo(9).left(100);
        p.valorTotal = i.campo(10).left(100);
        p.und = i.campo(7).left(100);
        p.linha = i.linha().left(1000);
        produtos_.push_back(p);
    }

    const QString total = DecimalNfe(NumeroDaLinha(cabecalho_, "TOTBOLETO"));
    TotaisNfe t;
    t.vBC = DecimalNfe(somas_.baseIcms);
    t.vICMS = DecimalNfe(somas_.valorIcms);
    t.vProd = total;
    t.vPIS = DecimalNfe(somas_.pis);
    t.vCOFINS = DecimalNfe(somas_.cofins);
    t.vNF = total;
    a.adiciona(RegistroNfe(QStringLiteral("W")));
    a.adiciona(RegistroW02(t, LayoutNfe::V200));
    a.adiciona(RegistroNfe(QStringLiteral("X")).fixo(TextoNfe(cabecalho_, "CONTAFRETE") == QLatin1String("0")
                                                        ? QStringLiteral("0")
                                                        : QStringLiteral("1")));
    RegistrosTransportadorNfe(a, db_, cabecalho_, OrdemX03::UfCidade);
    a.adiciona(RegistroZ200());
    return a;
}

void GeraNfeDevolucaoVenda(Query& lista, const QString& loja)
{
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada."));
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaDevolucaoVendaNfe nota(db, loja, nboleto);
    const PastaNfe pasta = PastaNfe200();
    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    etapas.monta = [&](const QString& numero) { return nota.monta(numero); };
    DocumentoNfe documento{loja, nboleto, QString(), QStringLiteral("A devolução %1").arg(nboleto)};
    documento.tabela = QStringLiteral("CABDEVVENDAS");
    FechaExportacaoNfe(lista, nboleto, ExportaNfe(db, documento, pasta, etapas), pasta);
}

} // namespace nfe
