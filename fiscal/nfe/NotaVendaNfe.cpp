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
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/PartilhaNfe.h"
#include "fiscal/nfe/PisCofinsNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"


namespace nfe {

namespace notavendanfe {

inline constexpr auto* texto = &TextoNfe;
inline constexpr auto* numero = &NumeroDaLinha;
inline constexpr auto* apara = &AparadoNfe;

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
    if (EscritorCompleto(escritor_)) {
        destinatario_.uf = texto(cliente_, "ESTRES");
        destinatario_.consumidor = texto(cliente_, "CONSUMIDOR");
    }
    if (!Layout310(escritor_))
        destinatario_.indicador = texto(cliente_, "INDIEDEST");
    lido_ = true;
}

void NotaVendaNfe::confere()
{
    le();
    for (const QVariantMap& item : itens_)
        situacaoIcms(item, situacaoDoItem(item));
}

QString NotaVendaNfe::situacaoIcms(const QVariantMap& item, const QString& situacaoDoLoop) const
{
    const QString cdmrc = notavendanfe::texto(item, "CDMRC");
    const QVariantMap imposto = BuscaLinha(db_, QStringLiteral("select * from IMPOSTOMERC where CDMRC = :CDMRC"),
                                           {{QStringLiteral("CDMRC"), cdmrc.trimmed()}});
    const auto descricao = [&] {
        return BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc)
            .trimmed();
    };
    // Without its tax row (full writers and the short 4.00 one, whose records take origin and NCM
    // from it), or under a code the ICMS group has no record for, the item would reach the file with
    // an empty ICMS line or an empty NCM.
    if (imposto.isEmpty() && (EscritorCompleto(escritor_) || escritor_ == EscritorNfe::Pardumix))
        throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) não tem os impostos cadastrados: a Nf-e não foi gerada.")
                                .arg(cdmrc.trimmed(), descricao()));
    const bool doProduto = escritor_ == EscritorNfe::Fandrovia || Layout310(escritor_);
    const QString situacao = doProduto ? notavendanfe::texto(imposto, "ESPECIETRIB") : situacaoDoLoop;
    if (SubgrupoDoCodigo(situacao, Layout310(escritor_)) == SubgrupoIcms::Nenhum)
        throw ErroDeEntrada(QStringLiteral("O produto %1 (%2) tem a situação tributária do ICMS \"%3\", para a qual a "
                                           "Nf-e não tem registro: a Nf-e não foi gerada.")
                                .arg(cdmrc.trimmed(), descricao(), situacao));
    return situacao;
}

QString NotaVendaNfe::situacaoDoItem(const QVariantMap& item) const
{
    const QString cdmrc = notavendanfe::texto(item, "CDMRC");
    if (escritor_ == EscritorNfe::SubLimite)
        return BuscaCampo(QStringLiteral("CST"), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
    if (!EscritorCompleto(escritor_) && escritor_ != EscritorNfe::Pardumix)
        return QString();
    const QString& indicador = destinatario_.indicador;
    const QString cfop = notavendanfe::texto(item, "CFOP");
    if (indicador == QLatin1String("2") || indicador == QLatin1String("9"))
        return QStringLiteral("102");
    if (indicador == QLatin1String("1")) {
        static const QStringList simples{QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5119"),
                                         QStringLiteral("6119"), QStringLiteral("6922"), QStringLiteral("5922")};
        static const QStringList substituicao{QStringLiteral("5405"), QStringLiteral("6404")};
        if (simples.contains(cfop))
            return QStringLiteral("101");
        if (substituicao.contains(cfop))
            return QStringLiteral("500");
    }
    // Another item's code would declare this one under a situation that is not its own.
    const QString descricao =
        BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
    throw ErroDeEntrada(QStringLiteral("O produto %1 (%2), de CFOP \"%3\", não tem situação tributária do ICMS definida "
                                       "para um cliente de indicador de inscrição estadual \"%4\": a Nf-e não foi gerada.")
                            .arg(cdmrc.trimmed(), descricao.trimmed(), cfop, indicador));
}

ArquivoNfe NotaVendaNfe::monta(const QString& numero)
{
    confere();
    destino_ = DestinoNfe();
    somas_ = SomasNfe();
    produtos_.clear();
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
    const QString dhEmi = DataHoraNfe(relogio_->agora());
    const QString dhSaiEnt = v310 ? DataHoraNfe(relogio_->agora()) : SaidaNfe(cabecalho_, *relogio_);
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
        if (escritor_ == EscritorNfe::Nfe310Nova)
            b.indPres = texto(cliente_, "INDPRES");
        b.versao = QStringLiteral("3.10.23");
    }
    arquivo.adiciona(RegistroB400(b));
}

void NotaVendaNfe::emitente(ArquivoNfe& arquivo)
{
    const bool v310 = Layout310(escritor_);
    const QString crt = v310 ? notavendanfe::texto(loja_, "TP1")
                             : escritor_ == EscritorNfe::SubLimite ? QStringLiteral("2") : QStringLiteral("1");
    arquivo.adiciona(RegistroC(loja_, crt, v310));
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
    using notavendanfe::numero;
    using notavendanfe::texto;
    const bool completo = EscritorCompleto(escritor_);
    const auto mercad = [&](const QString& cdmrc, const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
    };
    const auto imposto = [&](const QString& cdmrc, const char* coluna) {
        return BuscaCampo(QLatin1String(coluna), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
    };
    int n = 0;
    for (const QVariantMap& linha : itens_) {
        ItemNfe item;
        item.numero = ++n;
        item.venda = linha;
        item.cdmrc = texto(linha, "CDMRC");
        item.quantidade = numero(linha, "QUANTIDADE");
        const double prunit = numero(linha, "PRUNIT");
        const double desconto = numero(linha, "DESCONTO");
        const double frete = numero(linha, "FRETE");
        // Every writer's base: the item's value less its discount, plus what is charged on it.
        item.baseIcms = BaseIcmsNfe(item.quantidade, prunit, desconto,
                                    frete + numero(linha, "VALSEGURO") + numero(linha, "OUTRASDESP"));

        QVariantMap produto;   // the columns of MERCAD the H record reads
        if (completo) {
            for (const char* coluna : {"ONU", "ONUSUB", "NOMECONTROLADO", "CONCENTRACAO", "DENSIDADE", "NCM1", "RISCO",
                                       "GRUPOEMB"})
                produto.insert(QLatin1String(coluna), mercad(item.cdmrc, coluna));
            destino_ = ConsultaDestino(destinatario_.uf, destino_);
        }

        ProdutoNfe p;
        p.id = item.numero;
        p.codigo = item.cdmrc;
        p.nome = (mercad(item.cdmrc, "DESCRMERC") + QStringLiteral(" Embalagem :") + texto(linha, "COR")).left(100);
        p.qtd = QuatroCasasNfe(item.quantidade);
        p.valor = QuatroCasasNfe(prunit);
        p.valorTotal = DecimalNfe(item.quantidade * prunit);
        const QString unidade = texto(linha, "UNIDADE");
        p.und = escritor_ == EscritorNfe::Nfe310 || unidade.isEmpty() ? mercad(item.cdmrc, "CDUND") : unidade;

        if (completo) {
            // On the item's ICMS base, as the N02 record's FCP.
            item.fcpValor = item.baseIcms * destino_.fcp / 100;
            somas_.fcp += item.fcpValor;
            item.fcpTexto = DecimalNfe(item.fcpValor);
            item.situacao = situacaoDoItem(linha);
            arquivo.adiciona(registroH(item, produto));
        } else {
            item.situacao = situacaoDoItem(linha);
            arquivo.adiciona(RegistroNfe(QStringLiteral("H")).fixo(NumeroNfe(item.numero)).vazio());
        }

        item.cfop = texto(linha, "CFOP").remove(QLatin1Char('.'));
        item.ncm = imposto(item.cdmrc, "NCM");
        item.cofins = imposto(item.cdmrc, "ESPECIECOFINS");
        item.pis = imposto(item.cdmrc, "TIPOPIS");
        item.descontoValor = item.quantidade * desconto;
        item.descontoTexto = DecimalNfe(item.descontoValor);
        somas_.desconto += item.descontoValor;
        item.freteTexto = DecimalOuVazio(frete);
        item.seguroTexto = DecimalOuVazio(numero(linha, "VALSEGURO"));
        item.outrasTexto = DecimalOuVazio(numero(linha, "OUTRASDESP"));

        // With the columns' widths the line stays far within the table's 1000 characters.
        const RegistroNfe i = registroI(item, p);
        RegistroNfe comoNoArquivo = i;   // as the file carries it
        comoNoArquivo.aparaTextos();
        p.linha = comoNoArquivo.fecha().linha().left(1000);
        item.vagas[0] = i;
        grupoIcms(item);
        if (completo)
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
    }
}

void NotaVendaNfe::grupoIcms(ItemNfe& item)
{
    using notavendanfe::numero;
    using notavendanfe::texto;
    const bool completo = EscritorCompleto(escritor_);
    const QVariantMap& v = item.venda;
    const double q = item.quantidade, u = numero(v, "PRUNIT"), d = numero(v, "DESCONTO");
    const double base = item.baseIcms;
    const QString baseTexto = DecimalNfe(base);
    const QString cdmrc = item.cdmrc;

    const double aproximado = TributoAproximado((u - d) * q, numero(loja_, "PERCSIMPLES"));
    if (aproximado > 0)
        somas_.tributosAproximados += aproximado;
    // vTotTrib: the 3.10 writers carry the item's approximate taxes, the 4.00 ones only the note's.
    item.vagas[1] = RegistroNfe(QStringLiteral("M")).fixo(Layout310(escritor_) && aproximado > 0 ? DecimalNfe(aproximado)
                                                                                                   : QString());
    item.vagas[2] = RegistroNfe(QStringLiteral("N"));

    item.situacao = situacaoIcms(v, item.situacao);
    item.origem = BuscaCampo(QStringLiteral("ORIGMERC"), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);

    const QString ufLoja = texto(loja_, "ESTADO");
    const QString& ufCliente = destinatario_.uf;
    double aliquota = dbvalue::toDouble(v.value(QStringLiteral("ICMS")));
    // The full writers settle the rate and keep it on the sale; the short ones take it as stored.
    bool grava = false;
    if (completo && ufLoja != ufCliente) {
        aliquota = AliquotaInterestadual(ufLoja, ufCliente, item.origem, texto(v, "CFOP"));
        grava = true;
    } else if (completo && ufCliente == QLatin1String("RJ")) {
        aliquota = 18;
        grava = true;
    }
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
    const QString aliquotaTexto = AliquotaNfe(aliquota);
    const QString valor = ValorIcmsNfe(base, aliquota);
    const QString& s = item.situacao;
    const QString& o = item.origem;
    const auto stDoProduto = [&](const char* coluna) {
        return BuscaValor(QLatin1String(coluna), QStringLiteral("Cdmrc"), QStringLiteral("IMPOSTOMERC"), db_, cdmrc);
    };
    // The totals add the values as the records write them, so that each total is the sum of its
    // items' fields.
    const auto soma = [](double& total, const QString& escrito) { total += escrito.toDouble(); };

    const LayoutNfe layout = LayoutDoEscritor(escritor_);
    // The code in its fixed width: a code kept with a blank (" 40") is still two digits.
    const QString cst = s.trimmed();
    RegistroNfe& sub = item.vagas[3];
    switch (SubgrupoDoCodigo(s, Layout310(escritor_))) {
    case SubgrupoIcms::N06:
        sub = RegistroN06({o, cst, false}, layout);
        break;
    case SubgrupoIcms::N08: {
        const double custo = BuscaValor(QStringLiteral("CUSTO"), QStringLiteral("CdMrc"), QStringLiteral("MERCAD"), db_, cdmrc);
        sub = RegistroN08({o, cst, DecimalNfe(custo * q), DecimalNfe(stDoProduto("VLRICMSST") * q)}, layout);
        break;
    }
    case SubgrupoIcms::N10c: {
        // The credit percentage of the firm that issues the note, not of the store on the screen.
        const double percentual = numero(loja_, "PERCENTUAL");
        const IcmsN10c n10c{o, cst, DecimalNfe(percentual), DecimalNfe(percentual * q * u / 100)};
        sub = RegistroN10c(n10c);
        soma(somas_.creditoSimples, n10c.valorCredito);
        if (percentual > 0)
            somas_.percentualCredito = percentual;
        break;
    }
    case SubgrupoIcms::N10d:
        sub = RegistroN10d({o, cst});
        break;
    case SubgrupoIcms::N10: {
        const IcmsN10 n10{o, cst, baseTexto, aliquotaTexto, valor};
        sub = RegistroN10(n10, layout);
        soma(somas_.baseIcms, n10.base);
        soma(somas_.valorIcms, n10.valor);
        break;
    }
    case SubgrupoIcms::N02: {
        IcmsN02 n02{o, cst, baseTexto, aliquotaTexto, valor, QString(), QString(), !completo};
        if (completo && ufCliente == ufLoja && ufCliente == QLatin1String("RJ")) {
            n02.percentualFcp = destino_.fcpTexto;
            n02.valorFcp = ValorIcmsNfe(base, destino_.fcp);
            soma(somas_.fcpIcms, n02.valorFcp);
        }
        sub = RegistroN02(n02, layout);
        soma(somas_.baseIcms, n02.base);
        soma(somas_.valorIcms, n02.valor);
        break;
    }
    case SubgrupoIcms::N10f: {
        // As for CST 10: the substitution rate on the item's base, less the ICMS of its own rate.
        const double taxaSt = stDoProduto("ICMSSUBSTITUICAO");
        const IcmsN10f n10f{o, baseTexto, AliquotaNfe(taxaSt), ValorStLiquidoNfe(base, taxaSt, valor),
                            QStringLiteral("202")};
        sub = RegistroN10f(n10f, layout);
        item.ipi = RegistrosIpiN10f(layout);
        somas_.baseSt += base;
        somas_.marcaSt = true;
        soma(somas_.baseStEscrita, n10f.baseSt);
        soma(somas_.valorStEscrito, n10f.valorSt);
        break;
    }
    case SubgrupoIcms::N10g:
        // The product keeps the retained base and ICMS of one unit, as for N08.
        sub = RegistroN10g({o, cst, DecimalNfe(stDoProduto("CUSTOSUBST") * q), DecimalNfe(stDoProduto("VLRICMSST") * q),
                            false},
                           layout);
        break;
    case SubgrupoIcms::N03: {
        // The item's own ICMS beside its rate; the substitution retained is what the substitution
        // rate gives on the same base less that own ICMS.
        const double taxaSt = stDoProduto("ICMSSUBSTITUICAO");
        const IcmsN03 n03{o,        baseTexto, aliquotaTexto, valor, baseTexto, AliquotaNfe(taxaSt),
                          ValorStLiquidoNfe(base, taxaSt, valor)};
        sub = RegistroN03(n03, layout);
        soma(somas_.valorSt, n03.valorSt);
        soma(somas_.baseIcms, n03.base);
        soma(somas_.valorIcms, n03.valor);
        soma(somas_.baseStEscrita, n03.baseSt);
        soma(somas_.valorStEscrito, n03.valorSt);
        break;
    }
    case SubgrupoIcms::Nenhum:
        break;   // refused by situacaoIcms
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
}

void NotaVendaNfe::pisCofins(ItemNfe& item)
{
    using notavendanfe::numero;
    const double liquido = item.quantidade * (numero(item.venda, "PRUNIT") - numero(item.venda, "DESCONTO"));
    const size_t primeira = EscritorCompleto(escritor_) ? 5 : 4;
    const PisCofinsNfe pis = GrupoPisCofins(PisCofinsNfe::Pis, item.pis, liquido);
    const PisCofinsNfe cofins = GrupoPisCofins(PisCofinsNfe::Cofins, item.cofins, liquido);
    for (size_t k = 0; k < 3; ++k) {
        item.vagas[primeira + k] = pis.linhas[k];
        item.vagas[primeira + 3 + k] = cofins.linhas[k];
    }
    somas_.pis += pis.valorEscrito;
    somas_.cofins += cofins.valorEscrito;
}

void NotaVendaNfe::totais(ArquivoNfe& arquivo)
{
    using notavendanfe::numero;
    const auto dec = [](double v) { return DecimalNfe(v); };
    const double totboleto = numero(cabecalho_, "TOTBOLETO");
    const double frete = numero(cabecalho_, "FRETE");
    const SomasNfe& s = somas_;
    TotaisNfe t;
    t.vBC = dec(s.baseIcms);
    t.vICMS = dec(s.valorIcms);
    t.vFCP = dec(s.fcpIcms);
    t.vBCST = dec(s.baseStEscrita);
    t.vST = dec(s.valorStEscrito);
    t.vProd = dec(numero(cabecalho_, "SUBTOTAL"));
    t.vFrete = dec(frete);
    t.vSeg = dec(numero(cabecalho_, "VALSEGURO"));
    t.vDesc = dec(s.desconto);
    t.vPIS = dec(s.pis);
    t.vCOFINS = dec(s.cofins);
    t.vOutro = dec(numero(cabecalho_, "OUTRASDESP"));
    // The substitution the items retain (N03 and N10f alike) is charged on top of the sale: the note's
    // total grows by the vST it declares.
    t.vNF = dec(totboleto + s.valorStEscrito);
    t.vTotTrib = dec(s.tributosAproximados);
    const LayoutNfe layout = LayoutDoEscritor(escritor_);
    if (EscritorCompleto(escritor_)) {
        t.vFCPUFDest = dec(s.partilhaFcp);
        const bool interestadual = destinatario_.uf != notavendanfe::texto(loja_, "ESTADO");
        t.vICMSUFDest = interestadual ? dec(s.partilhaDestino) : QString();
        t.vICMSUFRemet = interestadual ? dec(s.partilhaRemetente) : QString();
    } else {
        // Form A (substitution amounts), B (a CSOSN 202 item) or C; form A declares the products'
        // value as the total with the discount and without the freight.
        const bool formaA = s.valorSt > 0;
        if (formaA) {
            t.vProd = dec(totboleto + s.desconto - frete);
            t.vSeg = t.vOutro = TotaisNfe::zero();
        }
        // The forms' own texts while no item carries an ICMS value.
        if (s.baseIcms == 0 && s.valorIcms == 0) {
            // (The totals line writes each in the layout's number form, no blanks.)
            if (!formaA)
                t.vBC = t.vICMS = QStringLiteral("0");
        }
    }
    arquivo.adiciona(RegistroNfe(QStringLiteral("W")));
    arquivo.adiciona(RegistroW02(t, layout));
    if (layout == LayoutNfe::V400Simples && EscritorCompleto(escritor_))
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
                // The free issuer's payment: YA with its (empty) change, YA01 with the means and value.
                arquivo.adiciona(RegistroNfe(QStringLiteral("YA")).vazio());
                arquivo.adiciona(RegistroNfe(QStringLiteral("YA01"))
                                     .vazio()
                                     .fixo(aVista ? p.meioNfe : QStringLiteral("16"))
                                     .fixo(DecimalNfe(p.valor)));
            }
        }
    }

    // The Simples Nacional statement: for a registered recipient, the ICMS credit its items grant
    // (the CSOSN 101 records), so that the text never states a credit the items do not declare.
    QString simples;
    if (!destinatario_.inscricao.isEmpty() && somas_.creditoSimples > 0)
        simples = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL E NAO GERA DIREITO A "
                                 "CREDITO FISCAL DE IPI. PERMITE O APROVEITAMENTO DO CREDITO DE ICMS NO VALOR DE R$ : ") +
                  br::number(somas_.creditoSimples, 2) + QStringLiteral(" CORRESPONDENTE A ALIQUOTA DE ") +
                  br::number(somas_.percentualCredito, 2) + QStringLiteral("%, NOS TERMOS DO ART. 23 DA LC 123/2006. ");
    else if (!Layout310(escritor_))
        simples = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL. ");
    if (escritor_ != EscritorNfe::Nfe310)
        simples = AparaControles(simples);

    const QString memo = apara(cabecalho_, "OBS");
    const QString pedido = apara(cabecalho_, "PEDIDOCLIENTE");
    QStringList obs;
    for (const char* coluna : {"OBS1", "OBS2", "OBS3", "OBS4"})
        obs << apara(cabecalho_, coluna);
    QStringList obs5 = obs;
    obs5 << apara(cabecalho_, "OBS5");
    const QString avisos = AvisoConsumidorRj() + QLatin1Char(' ') + AvisoAssembleiaRj();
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
    const QString onu = QStringLiteral("ONU Class ") + texto(produto, "ONU") + QStringLiteral("  Sub-Class ") +
                        texto(produto, "ONUSUB") + QLatin1Char(' ') + perigoso;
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

} // namespace nfe
