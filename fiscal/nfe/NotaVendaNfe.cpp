#include "fiscal/nfe/NotaVendaNfe.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/BrLocale.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/PartilhaNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"
#include "sales/RegrasVendas.h"


namespace nfe {

namespace notavendanfe {

inline constexpr auto* texto = &TextoNfe;
inline constexpr auto* numero = &NumeroDaLinha;
inline constexpr auto* apara = &AparadoNfe;

// A money column of a row as an exact amount in cents (a null as 0).
Decimal dinheiro(const QVariantMap& linha, const char* coluna)
{
    return CentavosNfe(EmCentavosNfe(dbvalue::toDecimal(linha.value(QLatin1String(coluna)), 2)));
}

Decimal soma(std::initializer_list<Decimal> parcelas)
{
    qint64 c = 0;
    for (const Decimal& d : parcelas)
        c += EmCentavosNfe(d);
    return CentavosNfe(c);
}

Decimal menos(const Decimal& a, const Decimal& b)
{
    return CentavosNfe(EmCentavosNfe(a) - EmCentavosNfe(b));
}

bool positivo(const Decimal& d)
{
    return EmCentavosNfe(d) > 0;
}

// An optional amount of the I record: empty where it is nothing.
QString opcional(const Decimal& d)
{
    return EmCentavosNfe(d) == 0 ? QString() : TextoDecimalNfe(d);
}

const RelogioNfe& relogioDoSistema()
{
    static const RelogioNfe relogio;
    return relogio;
}

} // namespace notavendanfe

bool Layout310(EscritorNfe escritor)
{
    return escritor == EscritorNfe::Nfe310Nova || escritor == EscritorNfe::Nfe310;
}

LayoutNfe LayoutDoEscritor(EscritorNfe escritor)
{
    if (Layout310(escritor))
        return LayoutNfe::V310;
    return escritor == EscritorNfe::SubLimite ? LayoutNfe::V400 : LayoutNfe::V400Simples;
}

bool EscritorCompleto(EscritorNfe escritor)
{
    return escritor == EscritorNfe::Nfe400 || escritor == EscritorNfe::Corvanti ||
           escritor == EscritorNfe::Fandrovia || escritor == EscritorNfe::SubLimite;
}

NotaVendaNfe::NotaVendaNfe(EscritorNfe escritor, Database& db, VendaNfe venda, const RelogioNfe* relogio)
    : escritor_(escritor), db_(db), venda_(std::move(venda)),
      relogio_(relogio ? relogio : &notavendanfe::relogioDoSistema())
{
}

QString NotaVendaNfe::lojaEmissora() const
{
    const QString cdloja3 = notavendanfe::texto(cabecalho_, "CDLOJA3");
    return cdloja3.isEmpty() ? venda_.loja : cdloja3;
}

void NotaVendaNfe::le()
{
    using notavendanfe::texto;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), venda_.loja}, {QStringLiteral("NBOLETO"), venda_.nboleto}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                "and TBOLETO = 'V'"),
                            chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A venda %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(venda_.nboleto)
                                .arg(venda_.loja));
    loja_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"),
                       {{QStringLiteral("CDLOJA"), lojaEmissora()}});
    regime_ = RegimeDaLoja(loja_);

    // A note whose recipient is all empty fields would be refused by the state, or worse, issued.
    const QVariant cdclie = cabecalho_.value(QStringLiteral("CDCLIE"));
    cliente_ = cdclie.isNull() ? QVariantMap()
                               : BuscaLinha(db_, QStringLiteral("select * from CLIENTES where CDCLIE = :CDCLIE"),
                                            {{QStringLiteral("CDCLIE"), cdclie}});
    if (cliente_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("O cliente %1 da venda %2 não está cadastrado: a Nf-e não foi gerada.")
                                .arg(cdclie.isNull() ? QStringLiteral("(sem código)") : dbvalue::toString(cdclie))
                                .arg(venda_.nboleto));

    itens_.clear();
    Query q(db_);
    q.setSql(QStringLiteral("select m.* from MERCVENDAS m join CABVENDAS c on %1 "
                            "where c.CDLOJA = :CDLOJA and c.NBOLETO = :NBOLETO and c.TBOLETO = 'V' order by m.ITEM")
                 .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("m"), QStringLiteral("c"))));
    q.setParam(QStringLiteral("CDLOJA"), venda_.loja);
    q.setParam(QStringLiteral("NBOLETO"), venda_.nboleto);
    q.open();
    for (; !q.eof(); q.next()) {
        QVariantMap item;
        for (int i = 0; i < q.fieldCount(); ++i)
            item.insert(q.field(i).name().toUpper(), q.field(i).value());
        itens_.push_back(std::move(item));
    }

    // The recipient's values that the later records read.
    const QString tipo = texto(cliente_, "TIPO");
    const QString inscricao = texto(cliente_, "INSCEST");
    destinatario_ = DestinatarioNfe();
    if (escritor_ == EscritorNfe::Nfe310)
        destinatario_.inscricao = tipo == QLatin1String("J") && !inscricao.trimmed().isEmpty() ? inscricao : QString();
    else
        destinatario_.inscricao = tipo == QLatin1String("F") ? QString() : inscricao;
    if (comPartilha()) {
        destinatario_.uf = texto(cliente_, "ESTRES");
        destinatario_.consumidor = texto(cliente_, "CONSUMIDOR");
    }
    if (!Layout310(escritor_))
        destinatario_.indicador = texto(cliente_, "INDIEDEST");
    contribuinte_ = ContribuinteDaVenda(cliente_);
    lido_ = true;
}

namespace {

// A freight charged on the note beside the freight type "Nenhum" would be declared modFrete 9
// (no freight) with its vFrete: a note the clerk mends on the sale, not one to send.
void ConfereFreteDaVendaNfe(const QVariantMap& cabecalho)
{
    const Decimal frete = dbvalue::toDecimal(cabecalho.value(QStringLiteral("FRETE")), 2);
    if (frete.units() <= 0 || notavendanfe::texto(cabecalho, "CONTAFRETE") != QLatin1String("2"))
        return;
    throw ErroDeEntrada(QStringLiteral("A venda tem \"Frete R$\" %1 com o \"Tipo de frete\" Nenhum, que a Nf-e declara "
                                       "\"9 - Sem frete\": escolha CIF ou FOB no \"Tipo de frete\" da venda (o \"Indicador do "
                                       "tipo de frete\" 0 ou 1) e salve-a de novo: a Nf-e não foi gerada.")
                            .arg(br::number(frete.toDouble(), 2)));
}

} // namespace

void NotaVendaNfe::confere()
{
    le();
    ConfereFreteDaVendaNfe(cabecalho_);
    for (const QVariantMap& item : itens_) {
        const QString codigo = situacaoIcms(item);
        // A taxed item of a store that pays its own ICMS, at no rate: a note that declares the tax
        // and pays none.
        const SubgrupoIcms subgrupo = SubgrupoIcmsDoCodigo(regime_, codigo);
        if (regime_ == RegimeNfe::Simples || (subgrupo != SubgrupoIcms::N02 && subgrupo != SubgrupoIcms::N03))
            continue;
        const QString cdmrc = notavendanfe::texto(item, "CDMRC").trimmed();
        const QString origem =
            BuscaCampo(QStringLiteral("ORIGMERC"), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
        if (aliquotaDaNota(item, origem, nullptr) > 0)
            continue;
        throw ErroDeEntrada(
            QStringLiteral("O produto %1 (%2) é tributado (CST %3), mas está na venda com alíquota de ICMS 0,00 %: digite a "
                           "alíquota no campo \"ICMS Venda %\" da aba \"ICMS / IPI\" do cadastro do produto (ou no "
                           "\"ICMS\" do cadastro do cliente, que vem antes) e lance o item na venda de novo: a Nf-e não "
                           "foi gerada.")
                .arg(cdmrc,
                     BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc).trimmed(),
                     codigo.trimmed()));
    }
}

double NotaVendaNfe::aliquotaDaNota(const QVariantMap& item, const QString& origem, bool* grava) const
{
    const QString ufLoja = notavendanfe::texto(loja_, "ESTADO");
    const QString& ufCliente = destinatario_.uf;
    const bool completo = EscritorCompleto(escritor_);
    // The full writers settle the rate and keep it on the sale; the short ones take it as stored.
    bool outra = true;
    double aliquota = dbvalue::toDouble(item.value(QStringLiteral("ICMS")));
    if (completo && ufLoja != ufCliente)
        aliquota = AliquotaInterestadual(ufLoja, ufCliente, origem, notavendanfe::texto(item, "CFOP"));
    else if (completo && ufCliente == QLatin1String("RJ"))
        aliquota = 18;
    else
        outra = false;
    if (grava)
        *grava = outra;
    return aliquota;
}

QString NotaVendaNfe::situacaoIcms(const QVariantMap& item) const
{
    const QString cdmrc = notavendanfe::texto(item, "CDMRC");
    const QVariantMap imposto = BuscaLinha(db_, QStringLiteral("select * from IMPOSTOMERC where CDMRC = :CDMRC"),
                                           {{QStringLiteral("CDMRC"), cdmrc.trimmed()}});
    const QString descricao =
        BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc).trimmed();
    // Without its tax row (full writers and the short 4.00 one, whose records take origin and NCM
    // from it) the item would reach the file with an empty NCM.
    if (imposto.isEmpty() && (EscritorCompleto(escritor_) || escritor_ == EscritorNfe::Pardumix))
        throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) não tem os impostos cadastrados: a Nf-e não foi gerada.")
                                .arg(cdmrc.trimmed(), descricao));
    // The one rule of the window and of every writer: the product's code, the credit only to a buyer
    // who takes it.
    return CodigoIcmsDoItemNfe(regime_, notavendanfe::texto(imposto, "ESPECIETRIB"), notavendanfe::texto(imposto, "CST"),
                               contribuinte_, notavendanfe::texto(item, "CFOP"), cdmrc, descricao);
}

bool NotaVendaNfe::comPartilha() const
{
    // Every 4.00 writer: the authority refuses an interstate sale to a final consumer without it.
    return EscritorCompleto(escritor_) || escritor_ == EscritorNfe::Pardumix;
}

ArquivoNfe NotaVendaNfe::monta(const QString& numero)
{
    confere();
    destino_ = DestinoNfe();
    somas_ = SomasNfe();
    produtos_.clear();
    itensDaNota_.clear();
    totais_ = TotaisNfe();
    ArquivoNfe arquivo(LayoutDoEscritor(escritor_));
    EmSavepoint(db_.defaultTransaction(), QStringLiteral("NOTA_NFE"), [&] {
        identificacao(arquivo, numero);
        emitente(arquivo);
        destinatario(arquivo);
        itens(arquivo);
        cobrancaAntecipada(arquivo);
        totais(arquivo);
        transporte(arquivo);
        fechamento(arquivo, numero);
    });
    return arquivo;
}

void NotaVendaNfe::identificacao(ArquivoNfe& arquivo, const QString& numero)
{
    using notavendanfe::texto;
    const bool v310 = Layout310(escritor_);
    InicioNfe(arquivo);

    const QString ufLoja = texto(loja_, "ESTADO");
    const QString ufCliente = texto(cliente_, "ESTRES");
    const QString cUF = BuscaCampo(QStringLiteral("CDIBGE"), QStringLiteral("CDEST"), QStringLiteral("ESTADO"), db_, ufLoja);
    const QString cMunFG = BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"),
                                              db_, texto(loja_, "CODCID"));
    QString natOp = BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db_,
                               texto(cabecalho_, "CFOP"));
    if (!v310)
        natOp = AparaControles(natOp);
    const QDateTime emissao = relogio_->agora();
    const QString dhEmi = DataHoraNfe(emissao);
    // The file is exported after the goods left: an exit typed earlier than this issue is none.
    const QString dhSaiEnt = v310 ? DataHoraNfe(emissao) : SaidaNfe(cabecalho_, *relogio_, emissao);
    emissao_ = emissao.date();
    const QDate saida = QDate::fromString(dhSaiEnt.left(10), Qt::ISODate);
    saida_ = saida.isValid() ? saida : emissao_;
    // An empty client state is no state of the issuer.
    const QString idDest = ufCliente.isEmpty() || ufCliente != ufLoja ? QStringLiteral("2") : QStringLiteral("1");

    IdentificacaoNfe b;
    b.layout = arquivo.layout();
    b.cUF = cUF;
    b.natOp = natOp;
    b.nNF = numero;
    b.dhEmi = dhEmi;
    b.dhSaiEnt = dhSaiEnt;
    b.idDest = idDest;
    b.cMunFG = cMunFG;
    if (v310) {
        b.indPag = texto(cabecalho_, "TIPO").left(1) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        b.indFinal = texto(cliente_, "CDCOM") == QLatin1String("010") ? QStringLiteral("0") : QStringLiteral("1");
        // The field is required: a client without one buys at the counter, in person.
        if (escritor_ == EscritorNfe::Nfe310Nova) {
            b.indPres = texto(cliente_, "INDPRES").trimmed();
            if (b.indPres.isEmpty())
                b.indPres = QStringLiteral("1");
        }
        b.versao = QStringLiteral("3.10.23");
    } else {
        b.indFinal = ConsumidorFinalDaVenda(cliente_) ? QStringLiteral("1") : QStringLiteral("0");
    }
    arquivo.adiciona(RegistroB400(b));
}

void NotaVendaNfe::emitente(ArquivoNfe& arquivo)
{
    const bool v310 = Layout310(escritor_);
    arquivo.adiciona(RegistroC(loja_, CrtDoRegime(regime_), v310));
    arquivo.adiciona(RegistroC02(loja_));
    arquivo.adiciona(RegistroC05(db_, loja_, !v310));
}

void NotaVendaNfe::destinatario(ArquivoNfe& arquivo)
{
    using notavendanfe::apara;
    using notavendanfe::texto;
    const QString tipo = texto(cliente_, "TIPO");
    const QString nome = texto(cliente_, "NOME");
    const QString inscricao = texto(cliente_, "INSCEST");

    // The indicator of the recipient's state registration, as each layout decides it: a consumer
    // with a CPF, or a recipient without a registration, is no contributor ("9").
    QString indicador = texto(cliente_, "INDIEDEST");
    if (escritor_ == EscritorNfe::Nfe310Nova && tipo == QLatin1String("F"))
        indicador = QStringLiteral("9");
    if (escritor_ == EscritorNfe::Nfe310) {
        if (tipo == QLatin1String("F"))
            indicador = QStringLiteral("9");
        else if (tipo == QLatin1String("J"))
            indicador = InscricaoNfe(inscricao).isEmpty() ? QStringLiteral("9") : QStringLiteral("1");
        else
            indicador.clear();
    }
    if (!Layout310(escritor_))
        indicador = IndicadorIeNfe(indicador, tipo == QLatin1String("F"), inscricao);

    RegistroNfe e(QStringLiteral("E"));
    if (Layout310(escritor_)) {
        // The registration only for a contributor; SUFRAMA, municipal registration and e-mail empty.
        e.texto(nome).texto(indicador).texto(indicador == QLatin1String("1") ? InscricaoNfe(inscricao) : QString()).vazios(3);
    } else {
        e = RegistroE400(nome, indicador, inscricao, texto(cliente_, "EMAIL4"));
    }
    arquivo.adiciona(e);

    if (tipo == QLatin1String("F"))
        arquivo.adiciona(RegistroE03(texto(cliente_, "CPF")));
    else
        arquivo.adiciona(RegistroE02(texto(cliente_, "CGC")));

    const bool comoGravado = escritor_ == EscritorNfe::Nfe310;
    const auto campo = [&](const char* coluna) { return comoGravado ? texto(cliente_, coluna) : apara(cliente_, coluna); };
    RegistroNfe e05 = RegistroE05(db_, {apara(cliente_, "LOGRADOURO") + QLatin1Char(' ') + campo("ENDRES"), campo("NUMERO"),
                                        campo("COMPLEMENTO"), texto(cliente_, "BAIRES"), texto(cliente_, "CIDRES"),
                                        texto(cliente_, "ESTRES"), texto(cliente_, "CEPRES"), texto(cliente_, "FONERES")});
    arquivo.adiciona(e05);
}

void NotaVendaNfe::itens(ArquivoNfe& arquivo)
{
    using notavendanfe::dinheiro;
    using notavendanfe::menos;
    using notavendanfe::numero;
    using notavendanfe::opcional;
    using notavendanfe::soma;
    using notavendanfe::texto;
    const bool completo = EscritorCompleto(escritor_);
    const auto mercad = [&](const QString& cdmrc, const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
    };
    const auto imposto = [&](const QString& cdmrc, const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
    };

    // An NF-e has no header discount or charge: what the clerk typed on the header goes onto the
    // items, shared by their value (quantity x price less their own discount). A negative discount
    // is an amount added to the sale, declared as other expenses. An item that carries its own
    // freight, insurance or other expenses (a sale of orders) keeps them, and only what the header's
    // figure has beyond the items' own is shared.
    std::vector<Decimal> produtosDosItens, descontosDosItens, valoresDosItens;
    for (const QVariantMap& linha : itens_) {
        const double q = numero(linha, "QUANTIDADE");
        produtosDosItens.push_back(ValorDaQuantidadeNfe(q, dinheiro(linha, "PRUNIT")));
        descontosDosItens.push_back(ValorDaQuantidadeNfe(q, dinheiro(linha, "DESCONTO")));
        valoresDosItens.push_back(menos(produtosDosItens.back(), descontosDosItens.back()));
    }
    // The IPI is part of the ICMS base for a buyer who is no ICMS contributor or buys for its own
    // use (LC 87/96 art. 13 par. 2).
    const bool ipiNaBase = IpiNaBaseDaVenda(cliente_);
    std::vector<ItemPartilhaVenda> partilhados;
    for (size_t k = 0; k < itens_.size(); ++k)
        partilhados.push_back({valoresDosItens[k], dinheiro(itens_[k], "FRETE"), dinheiro(itens_[k], "VALSEGURO"),
                               dinheiro(itens_[k], "OUTRASDESP")});
    const std::vector<PartesDoItemVenda> partes = PartesDoCabecalhoVenda(
        partilhados, {dinheiro(cabecalho_, "DESCACRES"), dinheiro(cabecalho_, "FRETE"), dinheiro(cabecalho_, "VALSEGURO"),
                      dinheiro(cabecalho_, "OUTRASDESP"), dinheiro(cabecalho_, "IPI"), ipiNaBase});

    int n = 0;
    for (const QVariantMap& linha : itens_) {
        const size_t k = static_cast<size_t>(n);
        ItemNfe item;
        item.numero = ++n;
        item.venda = linha;
        item.cdmrc = texto(linha, "CDMRC");
        item.quantidade = numero(linha, "QUANTIDADE");
        const double prunit = numero(linha, "PRUNIT");
        ValoresItemNfe& v = item.valores;
        v.vProd = produtosDosItens[k];
        v.vDesc = soma({descontosDosItens[k], partes[k].desconto});
        v.vFrete = partes[k].frete;
        v.vSeg = partes[k].seguro;
        v.vOutro = partes[k].outras;
        v.vIPI = partes[k].ipi;
        // Every base from the figures as written: the item's value less its discount, plus what is
        // charged on it.
        item.base = partes[k].base;
        item.baseSt = partes[k].baseSt;
        item.baseIcms = item.base.toDouble();

        QVariantMap produto;   // the columns of MERCAD the H record reads
        if (completo) {
            for (const char* coluna : {"ONU", "ONUSUB", "NOMECONTROLADO", "CONCENTRACAO", "DENSIDADE", "NCM1", "RISCO",
                                       "GRUPOEMB"})
                produto.insert(QLatin1String(coluna), mercad(item.cdmrc, coluna));
        }
        if (comPartilha())
            destino_ = ConsultaDestino(destinatario_.uf, destino_);

        ProdutoNfe p;
        p.id = item.numero;
        p.codigo = item.cdmrc;
        p.qtd = QuatroCasasNfe(item.quantidade);
        p.valor = QuatroCasasNfe(prunit);
        p.valorTotal = TextoDecimalNfe(v.vProd);
        p.und = UnidadeDoProdutoNfe(db_, item.cdmrc, texto(linha, "COR"),
                                    escritor_ == EscritorNfe::Nfe310 ? QString() : texto(linha, "UNIDADE"));
        // The packaging follows the description when it says more than the unit beside it: "UN"
        // packed as "UN" (or none) is the description alone.
        const QString embalagem = texto(linha, "COR").trimmed();
        p.nome = mercad(item.cdmrc, "DESCRMERC");
        if (!embalagem.isEmpty() && embalagem.compare(p.und.trimmed(), Qt::CaseInsensitive) != 0)
            p.nome += QStringLiteral(" Embalagem :") + embalagem;
        p.nome = p.nome.left(100);

        if (completo) {
            // On the item's ICMS base, as the N02 record's FCP.
            item.fcpValor = item.baseIcms * destino_.fcp / 100;
            somas_.fcp += item.fcpValor;
            item.fcpTexto = DecimalNfe(item.fcpValor);
            item.situacao = situacaoIcms(linha);
            arquivo.adiciona(registroH(item, produto));
        } else {
            item.situacao = situacaoIcms(linha);
            arquivo.adiciona(RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(item.numero)).vazio());
        }

        item.cfop = texto(linha, "CFOP").remove(QLatin1Char('.'));
        item.ncm = imposto(item.cdmrc, "NCM");
        item.cofins = imposto(item.cdmrc, "ESPECIECOFINS");
        item.pis = imposto(item.cdmrc, "TIPOPIS");
        item.descontoValor = v.vDesc.toDouble();
        item.descontoTexto = TextoDecimalNfe(v.vDesc);
        somas_.desconto += item.descontoValor;
        item.freteTexto = opcional(v.vFrete);
        item.seguroTexto = opcional(v.vSeg);
        item.outrasTexto = opcional(v.vOutro);

        // With the columns' widths the line stays far within the table's 1000 characters.
        const RegistroNfe i = registroI(item, p);
        RegistroNfe comoNoArquivo = i;   // as the file carries it
        comoNoArquivo.aparaTextos();
        p.linha = comoNoArquivo.fecha().linha().left(1000);
        item.vagas[0] = i;
        grupoIcms(item);
        if (notavendanfe::positivo(v.vIPI)) {
            // The IPI the header carries, this item's share on the item's value.
            const Decimal baseIpi = soma({menos(v.vProd, v.vDesc), v.vFrete, v.vSeg, v.vOutro});
            const double taxa = EmCentavosNfe(baseIpi) > 0 ? v.vIPI.toDouble() * 100 / baseIpi.toDouble() : 0;
            item.ipi = RegistrosIpiTributadoNfe(LayoutDoEscritor(escritor_), TextoDecimalNfe(baseIpi), QuatroCasasNfe(taxa),
                                                TextoDecimalNfe(v.vIPI));
        }
        if (comPartilha())
            partilha(item);
        pisCofins(item);
        if (tributos_)
            tributos_(*this, item);

        for (size_t s = 0; s < item.vagas.size(); ++s) {
            if (s < 4 || !item.vagas[s].linhaVazia())
                arquivo.adiciona(item.vagas[s]);
            if (s == 3)
                for (const RegistroNfe& r : item.ipi)
                    arquivo.adiciona(r);
        }
        produtos_.push_back(p);
        itensDaNota_.push_back({item.numero, item.cdmrc, item.situacao.trimmed(), item.origem, item.cfop, item.quantidade,
                                item.aliquotaIcms, item.valores, texto(linha, "COR"), prunit, item.aliquotaFcp,
                                static_cast<int>(numero(linha, "ITEM")), p.und});
        itensDaNota_.back().aliquotaSt = item.aliquotaSt;
        itensDaNota_.back().pis = item.pis;
        itensDaNota_.back().cofins = item.cofins;
    }
}

void NotaVendaNfe::grupoIcms(ItemNfe& item)
{
    using notavendanfe::menos;
    using notavendanfe::numero;
    using notavendanfe::texto;
    const bool completo = EscritorCompleto(escritor_);
    const QVariantMap& v = item.venda;
    ValoresItemNfe& valores = item.valores;
    const double q = item.quantidade;
    const Decimal base = item.base;
    const QString cdmrc = item.cdmrc;
    // The operation's value: the item's value less its unconditional discounts.
    const Decimal liquido = menos(valores.vProd, valores.vDesc);

    // The approximate taxes on every item's record, in every layout: the note's total is their sum.
    const double aproximado = TributoAproximado(liquido.toDouble(), numero(loja_, "PERCSIMPLES"));
    if (aproximado > 0) {
        somas_.tributosAproximados += aproximado;
        valores.vTotTrib = CentavosNfe(EmCentavosNfe(*Decimal::fromDouble(aproximado, 2)));
    }
    item.vagas[1] = RegistroNfe(QStringLiteral("M")).fixo(aproximado > 0 ? TextoDecimalNfe(valores.vTotTrib) : QString());
    item.vagas[2] = RegistroNfe(QStringLiteral("N"));

    item.origem = BuscaCampo(QStringLiteral("ORIGMERC"), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);

    const QString ufLoja = texto(loja_, "ESTADO");
    const QString& ufCliente = destinatario_.uf;
    bool grava = false;
    const double aliquota = aliquotaDaNota(v, item.origem, &grava);
    if (grava) {
        // Every row of the product in this sale, of this store: another store's sale of the same
        // number is not this note's.
        Query qu(db_);
        qu.setSql(QStringLiteral("update MERCVENDAS set ICMS = :ICMS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                 "and coalesce(TBOLETO, 'V') = 'V' and CDMRC = :CDMRC"));
        qu.setParam(QStringLiteral("ICMS"), aliquota);
        qu.setParam(QStringLiteral("CDLOJA"), venda_.loja);
        qu.setParam(QStringLiteral("NBOLETO"), venda_.nboleto);
        qu.setParam(QStringLiteral("CDMRC"), v.value(QStringLiteral("CDMRC")));
        qu.execSql();
    }
    item.aliquotaIcms = aliquota;
    const auto stDoProduto = [&](const char* coluna) {
        return BuscaValor(QLatin1String(coluna), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
    };

    EntradaIcmsNfe e;
    e.origem = item.origem;
    e.codigo = item.situacao;
    e.subgrupo = SubgrupoIcmsDoCodigo(regime_, item.situacao);
    e.base = base;
    e.aliquota = aliquota;
    e.icms = ValorDaAliquotaNfe(base, aliquota);
    // The substitution on the base with the IPI, at the product's rate, less the own ICMS: the sale's
    // rule, so that the window's total, the receivables and the note agree.
    e.baseSt = item.baseSt;
    e.aliquotaSt = stDoProduto("ICMSSUBSTITUICAO");
    // The credit rate of the firm that issues the note, not of the store on the screen.
    e.liquido = liquido;
    e.percentualCredito = numero(loja_, "PERCENTUAL");
    if (e.subgrupo == SubgrupoIcms::N08 || e.subgrupo == SubgrupoIcms::N10g)
        e.retido = RetidoAntesDoProdutoNfe(q, stDoProduto("CUSTOSUBST"), stDoProduto("VLRICMSST"), e.aliquotaSt);
    if (e.subgrupo == SubgrupoIcms::N02 && completo && ufCliente == ufLoja && ufCliente == QLatin1String("RJ")) {
        e.percentualFcp = destino_.fcpTexto;
        e.valorFcp = TextoDecimalNfe(ValorDaAliquotaNfe(base, destino_.fcp));
        item.aliquotaFcp = destino_.fcp;
    }
    const LayoutNfe layout = LayoutDoEscritor(escritor_);
    const IcmsDoItemNfe icms = GrupoIcmsDoItemNfe(e, layout);
    item.vagas[3] = icms.registro;
    // The rate the substitution was declared at, kept with the item as issued.
    if (e.subgrupo == SubgrupoIcms::N03 || e.subgrupo == SubgrupoIcms::N10e || e.subgrupo == SubgrupoIcms::N10f)
        item.aliquotaSt = e.aliquotaSt;
    if (!icms.ipi.empty())
        item.ipi = icms.ipi;
    // The totals add the values as the records write them, so that each total is the sum of its
    // items' fields.
    valores.vBC = icms.vBC;
    valores.vICMS = icms.vICMS;
    valores.vFCP = icms.vFCP;
    valores.vBCST = icms.vBCST;
    valores.vST = icms.vST;
    somas_.baseIcms += icms.vBC.toDouble();
    somas_.valorIcms += icms.vICMS.toDouble();
    somas_.fcpIcms += icms.vFCP.toDouble();
    somas_.baseStEscrita += icms.vBCST.toDouble();
    somas_.valorStEscrito += icms.vST.toDouble();
    if (e.subgrupo == SubgrupoIcms::N03)
        somas_.valorSt += icms.vST.toDouble();
    if (e.subgrupo == SubgrupoIcms::N10e || e.subgrupo == SubgrupoIcms::N10f) {
        somas_.baseSt += icms.vBCST.toDouble();
        somas_.marcaSt = true;
    }
    if (e.subgrupo == SubgrupoIcms::N10c || e.subgrupo == SubgrupoIcms::N10e) {
        somas_.creditoSimples += icms.credito.toDouble();
        if (e.percentualCredito > 0)
            somas_.percentualCredito = e.percentualCredito;
    }
}

void NotaVendaNfe::partilha(ItemNfe& item)
{
    EntradaPartilhaNfe e;
    e.consumidor = destinatario_.consumidor;
    e.ufDestino = destinatario_.uf;
    e.ufEmitente = notavendanfe::texto(loja_, "ESTADO");
    e.situacao = item.situacao;
    e.tabelaSessenta = escritor_ == EscritorNfe::Fandrovia || escritor_ == EscritorNfe::SubLimite;
    e.origem = item.origem;
    e.aliquotaIcms = item.aliquotaIcms;
    e.base = item.baseIcms;
    e.destino = destino_;
    const PartilhaNfe p = RegistroNa(e);
    if (p.registro.linhaVazia())
        return;
    item.vagas[4] = p.registro;
    somas_.partilhaFcp += p.registro.campo(7).toDouble();
    somas_.partilhaDestino += p.registro.campo(8).toDouble();
    somas_.partilhaRemetente += p.registro.campo(9).toDouble();
    const auto escrito = [&](int campo) { return dbvalue::toDecimal(p.registro.campo(campo), 2); };
    item.valores.vFCPUFDest = escrito(7);
    item.valores.vICMSUFDest = escrito(8);
    item.valores.vICMSUFRemet = escrito(9);
}

void NotaVendaNfe::pisCofins(ItemNfe& item)
{
    // On the item's value less its discounts, as written.
    const double liquido = notavendanfe::menos(item.valores.vProd, item.valores.vDesc).toDouble();
    const size_t primeira = comPartilha() ? 5 : 4;
    const PisCofinsNfe pis = GrupoPisCofins(PisCofinsNfe::Pis, item.pis, liquido);
    const PisCofinsNfe cofins = GrupoPisCofins(PisCofinsNfe::Cofins, item.cofins, liquido);
    for (size_t k = 0; k < 3; ++k) {
        item.vagas[primeira + k] = pis.linhas[k];
        item.vagas[primeira + 3 + k] = cofins.linhas[k];
    }
    somas_.pis += pis.valorEscrito;
    somas_.cofins += cofins.valorEscrito;
    item.valores.vPIS = Decimal::fromDouble(pis.valorEscrito, 2).value_or(CentavosNfe(0));
    item.valores.vCOFINS = Decimal::fromDouble(cofins.valorEscrito, 2).value_or(CentavosNfe(0));
}

void NotaVendaNfe::totais(ArquivoNfe& arquivo)
{
    // Every total the sum of the same field of the items as written; vNF by the layout's formula.
    std::vector<ValoresItemNfe> valores;
    for (const ItemDaNotaNfe& i : itensDaNota_)
        valores.push_back(i.valores);
    TotaisNfe t = TotaisDosItensNfe(valores);
    const LayoutNfe layout = LayoutDoEscritor(escritor_);
    if (comPartilha()) {
        const bool interestadual = destinatario_.uf != notavendanfe::texto(loja_, "ESTADO");
        if (!interestadual)
            t.vICMSUFDest = t.vICMSUFRemet = QString();
    }
    totais_ = t;
    arquivo.adiciona(RegistroNfe(QStringLiteral("W")));
    arquivo.adiciona(RegistroW02(t, layout));
    if (layout == LayoutNfe::V400Simples && comPartilha())
        for (const RegistroNfe& r : RegistrosPartilhaW04(t))
            arquivo.adiciona(r);
}

void NotaVendaNfe::transporte(ArquivoNfe& arquivo)
{
    using notavendanfe::apara;
    using notavendanfe::texto;
    // "2" is a sale without freight: declaring it paid by the recipient would be false.
    const QString contaFrete = texto(cabecalho_, "CONTAFRETE");
    const QString modalidade = contaFrete == QLatin1String("0")   ? QStringLiteral("0")
                               : contaFrete == QLatin1String("2") ? QStringLiteral("9")
                                                                  : QStringLiteral("1");
    arquivo.adiciona(RegistroNfe(QStringLiteral("X")).fixo(modalidade));

    RegistrosTransportadorNfe(arquivo, db_, cabecalho_);
    if (escritor_ != EscritorNfe::Nfe310)
        arquivo.adiciona(RegistroX26(cabecalho_));
}

std::vector<ParcelaNfe> NotaVendaNfe::parcelas() const
{
    // The sale's instalments with a payment means, in their order, on a query of this run.
    Query q(db_);
    q.setSql(QStringLiteral("select p.NPARCELA, p.DTVENC, p.VALOR, m.CDMPG, m.DESCRMEIO, m.CARTAODC from MEIOPGTO m, PARCVENDAS p "
                            "left join CONTA c on p.CODCONTA = c.CODCONTA "
                            "where p.CDMPG = m.CDMPG and (p.NBOLETO = :NBOLETO and p.CDLOJA = :CDLOJA) order by p.NPARCELA"));
    q.setParam(QStringLiteral("NBOLETO"), venda_.nboleto);
    q.setParam(QStringLiteral("CDLOJA"), venda_.loja);
    q.open();
    std::vector<ParcelaNfe> l;
    for (; !q.eof(); q.next())
        l.push_back({q.field(0).asInteger(), dbvalue::toDate(q.field(1).value()), dbvalue::toDouble(q.field(2).value()),
                     MeioPagamentoNfe(db_, venda_.loja, q.field(3).asString(), q.field(4).asString(), q.field(5).asString())});
    return l;
}

void NotaVendaNfe::cobrancaAntecipada(ArquivoNfe& arquivo)
{
    if (escritor_ != EscritorNfe::Nfe310Nova || parcelas().empty())
        return;
    const QString total = DecimalNfe(notavendanfe::numero(cabecalho_, "TOTBOLETO"));
    arquivo.adiciona(RegistroNfe(QStringLiteral("Y")));
    arquivo.adiciona(RegistroNfe(QStringLiteral("Y02"))
                         .fixo(NumeroNfe(venda_.nboleto))
                         .fixo(total)
                         .fixo(QStringLiteral("0.00"))
                         .fixo(total));
}

void NotaVendaNfe::fechamento(ArquivoNfe& arquivo, const QString& numero)
{
    using notavendanfe::apara;
    using notavendanfe::texto;
    const double totboleto = notavendanfe::numero(cabecalho_, "TOTBOLETO");
    const double desconto = notavendanfe::numero(cabecalho_, "DESCACRES");
    const std::vector<ParcelaNfe> lista = parcelas();
    const QString prazo = texto(cabecalho_, "PRAZO1");
    const bool aVista = prazo.isEmpty() || prazo == QLatin1String("0");

    if (escritor_ == EscritorNfe::Nfe310Nova) {
        for (const ParcelaNfe& p : lista)
            arquivo.adiciona(RegistroNfe(QStringLiteral("Y07")).fixo(NumeroNfe(p.numero)).fixo(DataNfe(p.vencimento))
                                 .fixo(DecimalNfe(p.valor)));
    } else if (escritor_ != EscritorNfe::Nfe310 && lista.empty()) {
        // A sale whose operation posts no instalment (a bonus, a shipment) has no invoice: its note
        // declares its payment as none, as the schema requires the group.
        RegistrosSemPagamentoNfe(arquivo);
    } else if (escritor_ != EscritorNfe::Nfe310) {
        RegistroNfe y(QStringLiteral("Y"));
        if (escritor_ == EscritorNfe::SubLimite)
            y.vazio();   // the general 4.00's vTroco
        arquivo.adiciona(y);
        // The value before the discount, so that it less the discount is the net value. The layout's
        // discount is never negative: an amount added to the sale is no discount of its invoice.
        const double descontoFatura = desconto > 0 ? desconto : 0;
        arquivo.adiciona(RegistroNfe(QStringLiteral("Y02"))
                             .fixo(numero)
                             .fixo(DecimalNfe(totboleto + descontoFatura))
                             .fixo(DecimalNfe(descontoFatura))
                             .fixo(DecimalNfe(totboleto)));
        for (const ParcelaNfe& p : lista)
            arquivo.adiciona(RegistroNfe(QStringLiteral("Y07"))
                                 .fixo(QStringLiteral("%1").arg(p.numero, 3, 10, QLatin1Char('0')))
                                 .fixo(DataNfe(p.vencimento))
                                 .fixo(DecimalNfe(p.valor)));
        // The free issuer's payment group: one YA with its (empty) change, holding every instalment.
        if (escritor_ != EscritorNfe::SubLimite)
            arquivo.adiciona(RegistroNfe(QStringLiteral("YA")).vazio());
        for (const ParcelaNfe& p : lista) {
            // A cash sale is paid by the instalment's means; "90" (no payment) never carries a value.
            if (escritor_ == EscritorNfe::SubLimite) {
                // CNPJ, tBand, cAut and tpIntegra: no card payment is recorded.
                arquivo.adiciona(RegistroNfe(QStringLiteral("YA"))
                                     .fixo(aVista ? QStringLiteral("0") : QStringLiteral("1"))
                                     .fixo(aVista ? p.meioNfe : QStringLiteral("99"))
                                     .fixo(DecimalNfe(p.valor))
                                     .vazios(4));
            } else {
                // YA01 with the means and value: an instalment is paid by its own means (a bank slip
                // "15"), whatever the terms.
                arquivo.adiciona(RegistroNfe(QStringLiteral("YA01"))
                                     .vazio()
                                     .fixo(p.meioNfe)
                                     .fixo(DecimalNfe(p.valor)));
            }
        }
    }

    // The Simples Nacional statement: for a registered recipient, the ICMS credit its items grant
    // (the CSOSN 101 and 201 records), so that the text never states a credit the items do not
    // declare. The 3.10 writers have no plain statement; the oldest keeps the closing blank.
    const bool optante = regime_ != RegimeNfe::Normal;
    const double credito = destinatario_.inscricao.isEmpty() ? 0 : somas_.creditoSimples;
    QString simples;
    if (credito > 0 || !Layout310(escritor_))
        simples = DeclaracaoSimplesNfe(optante, credito, somas_.percentualCredito);
    if (escritor_ == EscritorNfe::Nfe310 && !simples.isEmpty())
        simples += QLatin1Char(' ');

    const QString memo = apara(cabecalho_, "OBS");
    const QString pedido = apara(cabecalho_, "PEDIDOCLIENTE");
    QStringList obs;
    for (const char* coluna : {"OBS1", "OBS2", "OBS3", "OBS4"})
        obs << apara(cabecalho_, coluna);
    QStringList obs5 = obs;
    obs5 << apara(cabecalho_, "OBS5");
    // The consumer-office texts are Rio de Janeiro's law: a store of another state writes none.
    const QString avisos = AvisosDoEstadoNfe(notavendanfe::texto(loja_, "ESTADO"));
    const QString embalagem = QStringLiteral(
        "Declaramos que o(s) produto(s) desta nota fiscal estao adequadamente acondicionados para suportar os riscos "
        "normais de carregamento, descarregamento, transbordo e transporte a que atende a regulamentacao em vigor.");
    const auto junta = [](const QStringList& partes) { return partes.join(QLatin1Char(' ')); };
    const QString traco = QStringLiteral(" - ");

    QString z;
    switch (escritor_) {
    case EscritorNfe::Nfe400:
        z = junta(QStringList{memo} + obs + QStringList{simples, avisos}) + traco + junta({pedido, embalagem});
        break;
    case EscritorNfe::Corvanti:
        z = junta(QStringList{memo, simples} + obs + QStringList{avisos}) + traco + pedido + QStringLiteral("  ") + embalagem;
        break;
    case EscritorNfe::Fandrovia:
    case EscritorNfe::SubLimite:
        z = junta(QStringList{simples} + obs5 + QStringList{avisos}) + traco + junta({pedido, memo, embalagem});
        break;
    case EscritorNfe::Pardumix:
        z = junta(QStringList{memo, simples} + obs + QStringList{avisos}) + traco + pedido + QLatin1Char(' ');
        break;
    case EscritorNfe::Nfe310Nova:
        z = junta(QStringList{simples} + obs5 + QStringList{avisos}) + traco + junta({pedido, memo});
        break;
    case EscritorNfe::Nfe310: {
        QString vencimentos;
        for (const ParcelaNfe& p : lista)
            vencimentos += QLatin1Char(' ') + br::date(p.vencimento) + QStringLiteral(" R$ ") + br::number(p.valor, 2) +
                           QLatin1Char(' ');
        z = QStringLiteral("Vencimento(s) ") + junta(QStringList{vencimentos, simples} + obs5 + QStringList{avisos}) +
            traco + pedido;
        break;
    }
    }
    // The additional information holds 5 000 characters; the record writer blanks a "|" or a line
    // break a user typed in the memo, so the text stays one field of one line.
    arquivo.adiciona(RegistroNfe(QStringLiteral("Z")).vazio().texto(AparaControles(z).left(5000)));
}

RegistroNfe NotaVendaNfe::registroH(const ItemNfe& item, const QVariantMap& produto) const
{
    using notavendanfe::apara;
    using notavendanfe::texto;
    QString perigoso;
    if (!texto(produto, "NOMECONTROLADO").isEmpty())
        perigoso = QStringLiteral("Risco ") + apara(produto, "RISCO") + QStringLiteral(" Grupo Emb. ") +
                   apara(produto, "GRUPOEMB") + QStringLiteral(" Nome controlado: ") + apara(produto, "NOMECONTROLADO") +
                   QStringLiteral("  Concentracao: ") + apara(produto, "CONCENTRACAO") + QStringLiteral("  Densidade :") +
                   apara(produto, "DENSIDADE") + QStringLiteral("  NCM: ") + apara(produto, "NCM1");
    // The class text only where the product has a class: empty values are no text.
    const bool comClasse = !texto(produto, "ONU").isEmpty() || !texto(produto, "ONUSUB").isEmpty();
    const QString onu = comClasse ? QStringLiteral("ONU Class ") + texto(produto, "ONU") + QStringLiteral("  Sub-Class ") +
                                        texto(produto, "ONUSUB") + QLatin1Char(' ') + perigoso
                                  : perigoso;
    const QString ufLoja = texto(loja_, "ESTADO");
    const QString cfopGravado = texto(item.venda, "CFOP");
    QString informacao;
    if (destinatario_.uf != ufLoja)
        informacao = QLatin1Char(' ') + onu;
    else if (ufLoja == QLatin1String("RJ") &&
             (item.situacao == QLatin1String("00") || item.situacao == QLatin1String("60")) &&
             cfopGravado != QLatin1String("6404") && cfopGravado != QLatin1String("5405"))
        informacao = QStringLiteral("FCP - R$ : ") + item.fcpTexto + QStringLiteral("  ") + onu;
    else if (!texto(produto, "ONU").isEmpty() || !texto(produto, "ONUSUB").isEmpty())
        informacao = QLatin1Char(' ') + onu;
    else
        informacao = QLatin1Char(' ') + perigoso;
    return RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(item.numero)).texto(informacao);
}

RegistroNfe NotaVendaNfe::registroI(const ItemNfe& item, const ProdutoNfe& p) const
{
    using notavendanfe::apara;
    const bool v310 = Layout310(escritor_);
    ProdutoINfe i;
    i.codigo = item.cdmrc;
    i.gtin = v310 ? QString() : QStringLiteral("SEM GTIN");
    i.descricao = p.nome;
    i.ncm = item.ncm;
    i.layout = LayoutDoEscritor(escritor_);
    i.cfop = item.cfop;
    i.unidade = p.und;
    i.quantidade = p.qtd;
    i.valor = p.valor;
    i.total = p.valorTotal;
    i.frete = item.freteTexto;
    i.seguro = item.seguroTexto;
    i.desconto = item.descontoValor > 0 ? item.descontoTexto : QString();
    i.outras = item.outrasTexto;
    i.pedido = !v310;
    i.xped = apara(item.venda, "XPED");
    i.nitemped = apara(item.venda, "NITEMPED");
    return RegistroI(i);
}

NotaDaVendaNfe ItensDaNotaVendaNfe(Database& db, const VendaNfe& venda, EscritorNfe escritor)
{
    // The writer's own run, under a savepoint that is never released: what it would keep on the sale
    // is taken back, and the figures are exactly the note's.
    Savepoint ponto(db.defaultTransaction(), QStringLiteral("ITENS_NOTA_VENDA"));
    NotaVendaNfe nota(escritor, db, venda);
    nota.monta(QStringLiteral("0"));
    NotaDaVendaNfe r;
    r.regime = nota.regime();
    r.itens = nota.itensDaNota();
    std::vector<ValoresItemNfe> valores;
    for (const ItemDaNotaNfe& i : r.itens)
        valores.push_back(i.valores);
    r.soma = SomaDosItensNfe(valores);
    r.vNF = TotalDaNotaNfe(r.soma);
    return r;
}

EscritorNfe EscritorDaLojaNfe(const QVariantMap&)
{
    // A store of every regime issues its sales with "Nf-e Simples Nacional Lumb." (the sub-limit
    // writer's button is never shown), and every other note of it in the same layout.
    return EscritorNfe::Nfe400;
}

QVariantMap VendaDoClienteNfe(Database& db, qint64 venda, const QVariant& cliente, const QString& loja)
{
    return BuscaLinha(db, QStringLiteral("select first 1 CHV_NFE, CDLOJA, CANCELADO from CABVENDAS where NBOLETO = :NBOLETO "
                                         "and TBOLETO = 'V' and CDCLIE = :CDCLIE order by case when "
                                         "CDLOJA = :CDLOJA then 0 else 1 end, CDLOJA"),
                      {{QStringLiteral("NBOLETO"), venda}, {QStringLiteral("CDCLIE"), cliente}, {QStringLiteral("CDLOJA"), loja}});
}

std::optional<Decimal> PrecoPagoNaVendaNfe(Database& db, const VendaNfe& venda, int item, const QString& cdmrc,
                                           const QString& cor)
{
    // The note as it was issued, where the store kept it.
    const DocumentoNfe documento{venda.loja, venda.nboleto, QStringLiteral("V"), QStringLiteral("A venda %1").arg(venda.nboleto)};
    if (!ItensEmitidosNfe(db, documento).empty()) {
        const std::optional<ItemEmitidoNfe> e = ItemEmitidoDoDocumentoNfe(db, documento, item, cdmrc, cor);
        if (!e || !(CentavosNfe(0) < e->quantidade))
            return std::nullopt;
        return ParteDaQuantidadeNfe(TotalDaNotaNfe(e->valores), 1, e->quantidade.toDouble());
    }
    const QVariantMap loja = BuscaLinha(db, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"),
                                        {{QStringLiteral("CDLOJA"), venda.loja}});
    NotaDaVendaNfe nota;
    try {
        nota = ItensDaNotaVendaNfe(db, venda, EscritorDaLojaNfe(loja));
    } catch (const ErroDeEntrada&) {
        return std::nullopt;
    }
    for (const ItemDaNotaNfe& i : nota.itens) {
        if ((item > 0 && i.item != item) || i.cdmrc.trimmed().compare(cdmrc.trimmed(), Qt::CaseInsensitive) != 0 ||
            i.cor.trimmed().compare(cor.trimmed(), Qt::CaseInsensitive) != 0 || i.quantidade <= 0)
            continue;
        return ParteDaQuantidadeNfe(TotalDaNotaNfe(i.valores), 1, i.quantidade);
    }
    return std::nullopt;
}

} // namespace nfe
