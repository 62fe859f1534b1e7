#include "fiscal/efd/CarregaTxt.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/efd/FormasEfd.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/RegistroNfe.h"
#include "purchases/RegrasCompras.h"
#include "db/BrLocale.h"

#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace efd {

namespace {

struct ProgressoEfd {
    const char* registro;
    const char* antes[2];   // one or two lines
    const char* depois;
};

// The progress lines around each register, in the order of the file.
const ProgressoEfd kProgressoEfd[] = {
    {"0000", {"Iniciando 0000 Abertura"}, "Fim do registro 0000"},
    {"0001", {"Iniciando 0001 Abertura do bloco 0"}, "Fim do registro 0001"},
    {"0005", {"Iniciando 0005 Dados complementares da entidade"}, "Fim do registro 0005"},
    {"0015", {"Iniciando 0015 Dados dos clientes contribuinte substituto"}, "Fim do registro 0015"},
    {"0100", {"Iniciando 0100 Dados do contabilista"}, "Fim do registro 0100"},
    {"0150", {"Iniciando 0150 Clientes / Fornecedores com compras / vendas"}, "Fim do registro 0150"},
    {"0190", {"Registro 0190 Unidades de medida"}, "Fim registro 0190"},
    {"0200", {"Registro 0200 Tabela de identificação do ítem"}, "Fim do registro 0200"},
    {"0990", {"Início do registro 0990"}, "Fim do registro 0990"},
    {"C001", {"Início do registro C001"}, "Fim do registro C001"},
    {"C100", {"Início do registro C100"}, "Fim do registro C100"},
    {"C170", {"Início do registro C170"}, "Fim do registro 0170"},
    {"C190", {"Início do registro C190"}, "Fim do registro C190"},
    {"C400", {"Registro 0400 Impressoras Fiscais"}, "Fim registro C400"},
    {"C405", {"Registro C405 Redução Z"}, "Fim registro C405"},
    {"C990", {"Início do registro C990"}, "Fim do registro C990"},
    {"B001", {"Início do bloco B"}, "Fim do registro B001"},
    {"B990", {"Encerramento do bloco B"}, "Fim do registro B990"},
    {"D001", {"Início do bloco D"}, "Fim do registro D001"},
    {"D990", {"Encerramento do bloco D"}, "Fim do registro D990"},
    {"E001", {"Início do bloco E"}, "Fim do registro E001"},
    {"E100", {"Início do registro E100 Período da apuração do ICMS"}, "Fim do registro E100"},
    {"E110", {"Início do registro E110 Apuração do ICMS"}, "Fim do registro E110"},
    {"E990", {"Encerramento do bloco E"}, "Fim do registro E990"},
    {"G001", {"Início do bloco G"}, "Fim do registro G001"},
    {"G990", {"Encerramento do bloco G"}, "Fim do registro G990"},
    {"H001", {"Início do bloco H"}, "Fim do registro H001"},
    {"H990", {"Encerramento do bloco H"}, "Fim do registro H990"},
    {"K001", {"Início do bloco K"}, "Fim do registro K001"},
    {"K990", {"Encerramento do bloco K"}, "Fim do registro K990"},
    {"1001", {"Registro 1001 Outras informações", "Início do registro 1001"}, "Fim registro 1001"},
    {"1010", {"Início registro 1010", "Registro 1010 "}, "Fim registro 1010"},
    {"1600", {"Início registro 1600 Operações com cartão de crédito / débito", "Registro 1600 "}, "Fim registro 1600"},
    {"1990", {"Início registro 1990", "Registro 1990 "}, "Fim registro 1990"},
    {"9001", {"Início registro 9001", "Registro 9001 "}, "Fim registro 9001"},
    {"9900", {"Início registro 9900"}, "Fim registro 9900"},
    {"9990", {"Início registro 9990", "Registro 9990 "}, "Fim registro 9990"},
    {"9999", {"Início registro 9999", "Registro 9999 "}, "Fim registro 9999"},
};

const ProgressoEfd& ProgressoDoRegistroEfd(const QString& registro)
{
    for (const ProgressoEfd& p : kProgressoEfd)
        if (registro == QLatin1String(p.registro))
            return p;
    throw std::logic_error("registro sem progresso");
}

// A text column as the file takes it: empty for NULL, trimmed.
QString TextoEfd(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString TextoEfd(const Field& f)
{
    return f.isNull() ? QString() : f.asString().trimmed();
}

// The period's statements bind the store and the two days.
void VinculaPeriodoEfd(Query& q, const QString& loja, const QDate& data1, const QDate& data2)
{
    q.setParam(QStringLiteral("cdloja"), loja);
    q.setParam(QStringLiteral("Data1"), data1);
    q.setParam(QStringLiteral("Data2"), data2);
}

// The unit of an item: the layout wants one in 0200 and C170, declared in 0190; an item the product
// register lacks, or a product kept without a unit, is counted in units.
QString UnidadeEfd(const QString& cdund)
{
    return cdund.isEmpty() ? QStringLiteral("UN") : cdund;
}

// Cents of a column (NULL as 0), rounded half away from zero.
qint64 CentavosEfd(const Field& f)
{
    const std::optional<Decimal> d = DecimalEfd(f).rescaled(2);
    return d ? d->units() : 0;
}

QString CentavosTextoEfd(qint64 centavos)
{
    return ValorEfd(Decimal(centavos, 2), 2);
}

// The analytic record of a note: its items of one CST, CFOP and ICMS rate summed, in cents.
struct AnaliticoEfd {
    QString cst, cfop, aliquota;
    qint64 operacao = 0, baseIcms = 0, icms = 0, baseIcmsSt = 0, icmsSt = 0, ipi = 0;
};

// What the items do not carry of the note's total (its freight, insurance and other expenses, less
// a discount of the note's own) is shared over the analytic records by their value, what the
// rounding leaves on the largest one, so that the records add up to the note's total.
void RateiaOperacaoEfd(std::vector<AnaliticoEfd>& analiticos, qint64 totalNota)
{
    if (analiticos.empty())
        return;
    qint64 itens = 0;
    size_t maior = 0;
    for (size_t i = 0; i < analiticos.size(); ++i) {
        itens += analiticos[i].operacao;
        if (analiticos[i].operacao > analiticos[maior].operacao)
            maior = i;
    }
    const __int128 base = itens;
    const qint64 resto = totalNota - itens;
    if (resto == 0)
        return;
    if (base <= 0) {
        analiticos[maior].operacao += resto;
        return;
    }
    qint64 dado = 0;
    for (AnaliticoEfd& a : analiticos) {
        const __int128 exato = __int128(resto) * a.operacao;
        __int128 parte = exato / base;
        if (2 * (exato % base < 0 ? -(exato % base) : exato % base) >= base)
            parte += exato < 0 ? -1 : 1;
        a.operacao += qint64(parte);
        dado += qint64(parte);
    }
    analiticos[maior].operacao += resto - dado;
}

} // namespace

using nfe::RegistroNfe;

CarregaTxt::CarregaTxt(Database& db, const QString& loja, const QDate& data1, const QDate& data2)
    : db_(db), loja_(loja), data1_(data1), data2_(data2)
{
}

CarregaTxt::~CarregaTxt() = default;

void CarregaTxt::Progresso(const QString& linha)
{
    if (progresso)
        progresso(linha);
}

void CarregaTxt::Escreve(const RegistroNfe& registro)
{
    bloco_.push_back(registro);
}

void CarregaTxt::AbreBloco(QChar bloco)
{
    blocoAtual_ = bloco;
    bloco_.clear();
    const QString abertura = bloco + QStringLiteral("001");
    Inicia(abertura);
    Termina(abertura);
}

void CarregaTxt::FechaBloco()
{
    const QString abertura = blocoAtual_ + QStringLiteral("001");
    const QString fechamento = blocoAtual_ + QStringLiteral("990");
    // Block 0 always holds data, and the 0000 line that opens the file is one of its lines.
    const int antes = blocoAtual_ == QLatin1Char('0') ? 1 : 0;
    linhas_.push_back(RegistroNfe(abertura).fixo(bloco_.empty() ? QStringLiteral("1") : QStringLiteral("0")));
    linhas_.insert(linhas_.end(), bloco_.begin(), bloco_.end());
    Inicia(fechamento);
    linhas_.push_back(RegistroNfe(fechamento).fixo(QString::number(antes + int(bloco_.size()) + 2)));
    Termina(fechamento);
    bloco_.clear();
}

void CarregaTxt::BlocoSemDados(QChar bloco)
{
    AbreBloco(bloco);
    FechaBloco();
}

void CarregaTxt::Inicia(const QString& registro)
{
    for (const char* linha : ProgressoDoRegistroEfd(registro).antes)
        if (linha)
            Progresso(QString::fromUtf8(linha));
}

void CarregaTxt::Termina(const QString& registro)
{
    Progresso(QString::fromUtf8(ProgressoDoRegistroEfd(registro).depois));
}

QString CarregaTxt::CodigoCidade(const QVariant& codcid)
{
    return BuscaCampo(QStringLiteral("CodNfe"), QStringLiteral("CodCid"), QStringLiteral("Cidade"), db_, TextoEfd(codcid))
        .trimmed();
}

QString CarregaTxt::NomeBairro(const QVariant& codbai)
{
    return BuscaCampo(QStringLiteral("Bairro"), QStringLiteral("CodBai"), QStringLiteral("Bairro"), db_, TextoEfd(codbai));
}

void CarregaTxt::Gera(const QString& arquivo)
{
    participantes_.clear();
    participantesVistos_.clear();
    produtos_.clear();
    produtosVistos_.clear();
    unidades_.clear();
    cartoes_.clear();
    contagem_.clear();
    comprasSemChave_.clear();
    creditosIcms_ = 0;
    debitosIcms_ = 0;
    linhas_.clear();
    bloco_.clear();
    linhasArquivo_ = 0;
    nomeArquivo_ = arquivo;
    versao_ = VersaoLeiauteEfd(data1_);
    versaoNumero_ = versao_.toInt();

    lojaLida_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :cdloja"), {{QStringLiteral("cdloja"), loja_}});
    // Beside the chosen name until the end; left uncommitted (an error on the way), it is removed.
    arquivo_ = std::make_unique<QSaveFile>(arquivo);
    if (!arquivo_->open(QIODevice::WriteOnly))
        throw ErroDeEntrada(QStringLiteral("O arquivo %1 não pôde ser criado (%2).").arg(arquivo, arquivo_->errorString()));
    Progresso(QStringLiteral("Registros gerados para o arquivo magnético"));
    Progresso(QString());
    Bloco0();
    // The blocks every file of the layout holds, in the layout's order, without data where the
    // system keeps nothing for them.
    if (DesdeVersao(13))
        BlocoSemDados(QLatin1Char('B'));
    BlocoC();
    BlocoSemDados(QLatin1Char('D'));
    BlocoE();
    if (DesdeVersao(4))
        BlocoSemDados(QLatin1Char('G'));
    BlocoSemDados(QLatin1Char('H'));
    if (DesdeVersao(10))
        BlocoSemDados(QLatin1Char('K'));
    Bloco1();
    Bloco9();
    for (const RegistroNfe& r : linhas_) {
        const QByteArray bytes = br::paraWindows1252(QLatin1Char('|') + r.linha() + QLatin1Char('|')) + "\r\n";
        if (arquivo_->write(bytes) != bytes.size())
            throw ErroDeEntrada(QStringLiteral("O arquivo %1 não pôde ser gravado (%2).").arg(nomeArquivo_, arquivo_->errorString()));
        ++linhasArquivo_;
    }
    Progresso(QStringLiteral("Fim do registro C100"));
    if (!arquivo_->commit()) {
        const QString erro = arquivo_->errorString();
        arquivo_.reset();
        throw ErroDeEntrada(QStringLiteral("O arquivo %1 não pôde ser gravado (%2).").arg(arquivo, erro));
    }
    arquivo_.reset();
}

// ------------------------------------------------------------------ block 0

void CarregaTxt::Bloco0()
{
    Registro0000();
    AbreBloco(QLatin1Char('0'));
    Registro0005();
    // The informant's own registrations as a substitute taxpayer in other states: the store
    // register keeps none, so the file declares none (a client's registration is not the firm's).
    Inicia(QStringLiteral("0015"));
    Termina(QStringLiteral("0015"));
    Registro0100();
    // What the later blocks name is gathered first, so that block 0 declares all of it.
    ColetaCartoes();
    ColetaParticipantes();
    Registro0150();
    ColetaProdutos();
    ColetaUnidades();
    Registro0190();
    Registro0200();
    FechaBloco();
}

void CarregaTxt::Registro0000()
{
    const QVariantMap& l = lojaLida_;
    Inicia(QStringLiteral("0000"));
    // The line that opens the file, ahead of block 0's opening record.
    linhas_.push_back(RegistroNfe(QStringLiteral("0000"))
                .fixo(versao_)
                .fixo(substituto ? QStringLiteral("1") : QStringLiteral("0"))
                .fixo(DataEfd(data1_))
                .fixo(DataEfd(data2_))
                .texto(TextoEfd(l.value(QStringLiteral("RAZAO"))))
                .texto(CnpjDaLoja(l.value(QStringLiteral("CGC")).toString()))
                .vazio()
                .texto(TextoEfd(l.value(QStringLiteral("ESTADO"))))
                .texto(DigitosEfd(TextoEfd(l.value(QStringLiteral("INSCEST")))))
                .texto(CodigoCidade(l.value(QStringLiteral("CODCID"))))
                .texto(TextoEfd(l.value(QStringLiteral("INSCMUNI"))))
                .texto(DigitosEfd(TextoEfd(l.value(QStringLiteral("SUFRAMA")))))
                .texto(TextoEfd(l.value(QStringLiteral("PERFIL"))))
                .texto(TextoEfd(l.value(QStringLiteral("IND_ATIV")))));
    Termina(QStringLiteral("0000"));
}

void CarregaTxt::Registro0005()
{
    const QVariantMap& l = lojaLida_;
    const auto inicio = [&](const char* coluna, int caracteres) {
        const QVariant v = l.value(QString::fromLatin1(coluna));
        return v.isNull() ? QString() : v.toString().left(caracteres).trimmed();
    };
    Inicia(QStringLiteral("0005"));
    Escreve(RegistroNfe(QStringLiteral("0005"))
                .texto(TextoEfd(l.value(QStringLiteral("FANTASIA"))))
                .texto(CepDaLoja(l.value(QStringLiteral("CEP")).toString()))
                .texto(TextoEfd(l.value(QStringLiteral("ENDERECO"))))
                .texto(inicio("NUMERO", 10))
                .texto(TextoEfd(l.value(QStringLiteral("COMPLEMENTO"))))
                .texto(NomeBairro(l.value(QStringLiteral("CODBAI"))))
                .texto(FoneEfd(TextoEfd(l.value(QStringLiteral("TELEFONE")))))
                .texto(FoneEfd(TextoEfd(l.value(QStringLiteral("FAX")))))
                .texto(TextoEfd(l.value(QStringLiteral("EMAIL")))));
    Termina(QStringLiteral("0005"));
}

void CarregaTxt::Registro0100()
{
    // The accountant's columns, read again as the register always did.
    const QVariantMap l =
        BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :cdloja"), {{QStringLiteral("cdloja"), loja_}});
    const auto texto = [&](const char* coluna) { return TextoEfd(l.value(QString::fromLatin1(coluna))); };
    Inicia(QStringLiteral("0100"));
    Escreve(RegistroNfe(QStringLiteral("0100"))
                .texto(texto("CONT_NOME"))
                .texto(DigitosEfd(texto("CONT_CPF")))
                .texto(texto("CONT_CRC"))
                .texto(CnpjDaLoja(l.value(QStringLiteral("CONT_CNPJ")).toString()))
                .texto(CepDaLoja(l.value(QStringLiteral("CONT_CEP")).toString()))
                .texto(texto("CONT_ENDERECO"))
                .texto(texto("CONT_NUMERO"))
                .texto(texto("CONT_COMPLEMENTO"))
                .texto(NomeBairro(l.value(QStringLiteral("CONT_CODBAI"))))
                .texto(FoneEfd(texto("CONT_FONE")))
                .texto(FoneEfd(texto("CONT_FAX")))
                .texto(texto("CONT_EMAIL"))
                .texto(CodigoCidade(l.value(QStringLiteral("CONT_CODCID")))));
    Termina(QStringLiteral("0100"));
}

void CarregaTxt::ColetaParticipantes()
{
    const auto entra = [&](QChar tipo, int codigo) {
        const QString chave = tipo + QString::number(codigo);
        if (participantesVistos_.contains(chave))
            return;
        participantesVistos_.insert(chave);
        participantes_.push_back({tipo, codigo});
    };
    Query vendas(db_);
    vendas.setSql(QStringLiteral("select c.CDCLIE, cl.TIPO, cl.CPF, cl.CGC from CABVENDAS c "
                                 "left join CLIENTES cl on cl.CDCLIE = c.CDCLIE "
                                 "where c.CDLOJA = :cdloja and c.TBOLETO = 'V' and c.DTVND between :Data1 and :Data2 "
                                 "order by c.DTVND, c.NBOLETO"));
    VinculaPeriodoEfd(vendas, loja_, data1_, data2_);
    for (vendas.open(); !vendas.eof(); vendas.next()) {
        if (vendas.field(0).isNull())
            continue;
        const QString tipo = TextoEfd(vendas.field(1));
        if ((tipo == QLatin1String("F") && !TextoEfd(vendas.field(2)).isEmpty()) ||
            (tipo == QLatin1String("J") && !TextoEfd(vendas.field(3)).isEmpty()))
            entra(QLatin1Char('C'), vendas.field(0).asInteger());
    }
    // The supplier of every note of block C is its participant, with or without a document.
    Query compras(db_);
    compras.setSql(QStringLiteral("select c.CDFRN, f.CGC, f.CPF, c.CHV_NFE from CABCOMPRAS c "
                                  "left join FORNEC f on f.CDFRN = c.CDFRN "
                                  "where c.CDLOJA = :cdloja and c.DTEMISSAO between :Data1 and :Data2 "
                                  "order by c.DTEMISSAO, c.CDFRN, c.NDOCUM"));
    VinculaPeriodoEfd(compras, loja_, data1_, data2_);
    for (compras.open(); !compras.eof(); compras.next())
        if (!TextoEfd(compras.field(1)).isEmpty() || !TextoEfd(compras.field(2)).isEmpty() ||
            !TextoEfd(compras.field(3)).isEmpty())
            entra(QLatin1Char('F'), compras.field(0).asInteger());
    // Block 1 names the card operations by their administrator.
    for (const CartaoAdministradora& c : cartoes_)
        entra(QLatin1Char('F'), c.cdfrn);
}

void CarregaTxt::Registro0150()
{
    Inicia(QStringLiteral("0150"));
    Query cliente(db_);
    cliente.setSql(QStringLiteral("select * from CLIENTES where CDCLIE = :CODIGO"));
    Query fornecedor(db_);
    fornecedor.setSql(QStringLiteral("select * from FORNEC where CDFRN = :CODIGO"));
    for (const Participante& p : participantes_) {
        const bool ehCliente = p.tipo == QLatin1Char('C');
        Query& q = ehCliente ? cliente : fornecedor;
        q.close();
        q.setParam(QStringLiteral("CODIGO"), p.codigo);
        q.open();
        if (q.eof())
            continue;
        const auto texto = [&](const char* coluna) { return TextoEfd(q.fieldByName(QString::fromLatin1(coluna))); };
        const auto valor = [&](const char* coluna) { return q.fieldByName(QString::fromLatin1(coluna)).value(); };
        // One document, by the participant's kind: a client by its kind of person, a supplier
        // (whose register tells no kind) a company when it has a CNPJ.
        const bool empresa = ehCliente ? texto("TIPO") == QLatin1String("J") : !CnpjDaLoja(texto("CGC")).isEmpty();
        Escreve(RegistroNfe(QStringLiteral("0150"))
                    .texto(p.tipo + QString::number(p.codigo))
                    .texto(texto(ehCliente ? "NOME" : "RAZAO"))
                    .fixo(QStringLiteral("01058"))
                    .texto(empresa ? CnpjDaLoja(texto("CGC")) : QString())
                    .texto(empresa ? QString() : DigitosEfd(texto("CPF")))
                    .texto(DigitosEfd(texto("INSCEST")))
                    .texto(CodigoCidade(valor(ehCliente ? "CIDRES" : "CDCID")))
                    .texto(DigitosEfd(texto(ehCliente ? "CODSUFRAMA" : "SUFRAMA")))
                    .texto(texto("LOGRADOURO") + QLatin1Char(' ') + texto(ehCliente ? "ENDRES" : "ENDERECO"))
                    .texto(texto("NUMERO"))
                    .texto(texto("COMPLEMENTO"))
                    .texto(NomeBairro(valor(ehCliente ? "BAIRES" : "CDBAI"))));
    }
    Termina(QStringLiteral("0150"));
}

void CarregaTxt::ColetaUnidades()
{
    // The units of the register, and those the file's items name without the register holding them.
    Query q(db_);
    q.setSql(QStringLiteral("select CDUND from UNIDADE order by CDUND"));
    QSet<QString> vistas;
    for (q.open(); !q.eof(); q.next())
        vistas.insert(TextoEfd(q.field(0)));
    Query p(db_);
    p.setSql(QStringLiteral("select CDUND from MERCAD where CDMRC = :CDMRC"));
    for (const QString& codigo : std::as_const(produtos_)) {
        p.close();
        p.setParam(QStringLiteral("CDMRC"), codigo);
        p.open();
        const QString unidade = UnidadeEfd(p.eof() ? QString() : TextoEfd(p.field(0)));
        if (!vistas.contains(unidade)) {
            vistas.insert(unidade);
            unidades_ << unidade;
        }
    }
}

void CarregaTxt::Registro0190()
{
    Inicia(QStringLiteral("0190"));
    Query q(db_);
    q.setSql(QStringLiteral("select CDUND, DESCRUND from UNIDADE order by CDUND"));
    for (q.open(); !q.eof(); q.next())
        Escreve(RegistroNfe(QStringLiteral("0190")).texto(TextoEfd(q.field(0))).texto(TextoEfd(q.field(1))));
    // A unit named by a product but missing from the register is described by its own code.
    for (const QString& u : std::as_const(unidades_))
        Escreve(RegistroNfe(QStringLiteral("0190")).texto(u).texto(u));
    Termina(QStringLiteral("0190"));
}

void CarregaTxt::ColetaProdutos()
{
    const auto coleta = [&](const QString& sql) {
        Query q(db_);
        q.setSql(sql);
        VinculaPeriodoEfd(q, loja_, data1_, data2_);
        for (q.open(); !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString();
            if (codigo.isEmpty() || produtosVistos_.contains(codigo))
                continue;
            produtosVistos_.insert(codigo);
            produtos_ << codigo;
        }
    };
    coleta(QStringLiteral("select m.CDMRC from MERCVENDAS m join CABVENDAS c on %1 "
                          "where c.TBOLETO = 'V' and c.DTVND between :Data1 and :Data2 and m.CDLOJA = :cdloja "
                          "order by c.DTVND, c.NBOLETO, m.ITEM")
               .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("m"), QStringLiteral("c"))));
    // Each item with its own purchase, by the issue date block C takes the notes by: a note issued
    // in the period and entered after it has its items declared here.
    coleta(QStringLiteral("select m.CDMRC from MERCCOMPRAS m join CABCOMPRAS c on %1 "
                          "where c.DTEMISSAO between :Data1 and :Data2 and m.CDLOJA = :cdloja "
                          "order by c.DTEMISSAO, c.CDFRN, c.NDOCUM, m.ITEM")
               .arg(JuncaoItensDoDocumento(DocumentoComItens::Compra, QStringLiteral("m"), QStringLiteral("c"))));
}

void CarregaTxt::Registro0200()
{
    Inicia(QStringLiteral("0200"));
    Query q(db_);
    q.setSql(QStringLiteral("select CDMRC, DESCRMERC, CDUND from MERCAD where CDMRC = :CDMRC"));
    for (const QString& codigo : std::as_const(produtos_)) {
        q.close();
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        // An item a note brought under a code the product register does not hold is still declared,
        // under that code, so that its C170 line names an item of the file.
        const QString cdmrc = q.eof() ? codigo.trimmed() : TextoEfd(q.field(0));
        RegistroNfe r(QStringLiteral("0200"));
        r.texto(cdmrc)
            .texto(q.eof() ? cdmrc : TextoEfd(q.field(1)))
            .vazio()
            .texto(cdmrc)
            .texto(UnidadeEfd(q.eof() ? QString() : TextoEfd(q.field(2))))
            .fixo(QStringLiteral("00"))
            .texto(DigitosEfd(BuscaCampoSemTrim(QStringLiteral("NCM"), QStringLiteral("CDMRC"), QStringLiteral("ImpostoMerc"), db_, codigo)))
            .vazio()
            .vazio()
            .vazio()
            .vazio();   // ALIQ_ICMS
        if (DesdeVersao(11))
            r.vazio();   // CEST
        Escreve(r);
    }
    Termina(QStringLiteral("0200"));
}

// ------------------------------------------------------------------ block C

void CarregaTxt::BlocoC()
{
    AbreBloco(QLatin1Char('C'));
    RegistrosC100C170();
    RegistroC400();
    FechaBloco();
}

void CarregaTxt::RegistrosC100C170()
{
    Inicia(QStringLiteral("C100"));
    Query compras(db_);
    compras.setSql(QStringLiteral("select c.*, f.RAZAO as RAZAOFORNECEDOR from CABCOMPRAS c left join FORNEC f on f.CDFRN = c.CDFRN "
                                  "where c.CDLOJA = :cdloja and c.DTEMISSAO between :Data1 and :Data2 "
                                  "order by c.DTEMISSAO, c.CDFRN, c.NDOCUM"));
    VinculaPeriodoEfd(compras, loja_, data1_, data2_);
    // The items of each purchase, by its own key: in the file a C170 belongs to the C100 above it.
    Query itens(db_);
    itens.setSql(QStringLiteral("select * from MERCCOMPRAS where CDLOJA = :CDLOJA and CDFRN = :CDFRN and NDOCUM = :NDOCUM "
                                "order by ITEM"));
    for (compras.open(); !compras.eof(); compras.next()) {
        const auto campo = [&](const char* coluna) -> const Field& { return compras.fieldByName(QString::fromLatin1(coluna)); };
        const auto valor = [&](const char* coluna) { return ValorEfd(DecimalEfd(campo(coluna)), 2); };
        // An NF-e is declared by its access key: a purchase kept without one is left out, and named.
        if (TextoEfd(campo("CHV_NFE")).isEmpty()) {
            comprasSemChave_ << QStringLiteral("nota %1 de %2 - %3 (%4)")
                                    .arg(TextoEfd(campo("NDOCUM")), campo("CDFRN").asString(), TextoEfd(campo("RAZAOFORNECEDOR")),
                                         br::date(campo("DTEMISSAO").asDate()));
            continue;
        }
        RegistroNfe c100(QStringLiteral("C100"));
        c100.fixo(QStringLiteral("0"))
            .fixo(QStringLiteral("1"))
            .texto(QLatin1Char('F') + campo("CDFRN").asString())
            .fixo(QStringLiteral("55"))
            .fixo(QStringLiteral("00"))
            .texto(campo("SERIE").asString())
            .texto(DigitosEfd(campo("NDOCUM").asString()))   // NUM_DOC: the note number's digits
            .texto(nfe::ChaveAcessoNfe(campo("CHV_NFE").asString()))   // an alphanumeric CNPJ keeps its letters
            .fixo(DataEfd(campo("DTEMISSAO").asDate()))
            .fixo(DataEfd(campo("DTENTR").asDate()))
            .fixo(valor("TOTALNOTA"))
            .texto(TextoEfd(campo("TIPO")))
            .fixo(valor("DESCONTO"))
            .fixo(QStringLiteral("0,00"))
            .fixo(valor("SUBTOTALNF"))
            .fixo(IndicadorFreteEfd(campo("TPFRETE").asString(), versaoNumero_));
        for (const char* coluna : {"FRETE", "VALSEGURO", "OUTRASDESP", "BASEICMS", "ICMS", "BASESUBST", "VALORSUBST", "IPI",
                                   "VLPIS", "VLCOFINS", "VLPISST", "VLCOFINSST"})
            c100.fixo(valor(coluna));
        Escreve(c100);

        itens.close();
        itens.setParam(QStringLiteral("CDLOJA"), loja_);
        itens.setParam(QStringLiteral("CDFRN"), campo("CDFRN").value());
        itens.setParam(QStringLiteral("NDOCUM"), campo("NDOCUM").value());
        std::vector<AnaliticoEfd> analiticos;
        int item = 0;
        for (itens.open(); !itens.eof(); itens.next()) {
            const auto doItem = [&](const char* coluna) -> const Field& { return itens.fieldByName(QString::fromLatin1(coluna)); };
            const QString cdmrc = doItem("CDMRC").asString();
            const Decimal quantidade = DecimalEfd(doItem("QUANTFAT"));
            const auto doProduto = [&](const char* coluna, const char* tabela) {
                return BuscaCampoSemTrim(QString::fromLatin1(coluna), QStringLiteral("CdMrc"), QString::fromLatin1(tabela), db_,
                                         cdmrc)
                    .trimmed();
            };
            const QString cst = CstIcmsEfd(doProduto("Origmerc", "Impostomerc"), doProduto("Cst", "Impostomerc"),
                                           doProduto("Especietrib", "Impostomerc"));
            const QString cfop = CfopEntradaCompra(doItem("CFOP").asString());
            // What the note gave for the item stands; an item kept without it (typed by hand
            // before the values were kept) is worked out again from its quantity and price.
            const ValoresFiscaisItemCompra calculado =
                ValoresFiscaisDoItemCompra(doItem("QUANTFAT").asFloat(), doItem("PRUNIT").asFloat(), doItem("DESCONTO").asFloat(),
                                           doItem("PERCICMS").asFloat());
            const auto daNota = [&](const char* coluna, qint64 semNota) {
                return doItem(coluna).isNull() ? semNota : CentavosEfd(doItem(coluna));
            };
            const qint64 valorItem = daNota("VLITEM", calculado.valor);
            const qint64 baseIcms = daNota("BASEICMS", calculado.baseIcms);
            const qint64 icms = daNota("VALORICMS", calculado.icms);
            const qint64 baseIcmsSt = CentavosEfd(doItem("BASEICMSST"));
            const qint64 icmsSt = CentavosEfd(doItem("VALORICMSST"));
            const QString aliquota = ValorEfd(DecimalEfd(doItem("PERCICMS")), 2);
            RegistroNfe c170(QStringLiteral("C170"));
            c170.fixo(QString::number(++item))
                .texto(cdmrc.trimmed())
                .texto(doProduto("Descrmerc", "Mercad"))
                .fixo(ValorEfd(quantidade, 5))
                .texto(UnidadeEfd(doProduto("CdUnd", "Mercad")))
                .fixo(CentavosTextoEfd(valorItem))
                .fixo(CentavosTextoEfd(calculado.desconto))
                .fixo(QStringLiteral("1"))
                .texto(cst)
                .texto(cfop)
                .vazio()   // COD_NAT
                .fixo(CentavosTextoEfd(baseIcms))
                .fixo(aliquota)
                .fixo(CentavosTextoEfd(icms))
                .fixo(CentavosTextoEfd(baseIcmsSt))
                .fixo(ValorEfd(DecimalEfd(doItem("PERCICMSST")), 2))
                .fixo(CentavosTextoEfd(icmsSt));
            // IND_APUR to COD_CTA, and VL_ABAT_NT from the layout that has it.
            for (int i = 0, vazios = DesdeVersao(14) ? 20 : 19; i < vazios; ++i)
                c170.vazio();
            Escreve(c170);

            auto it = std::find_if(analiticos.begin(), analiticos.end(), [&](const AnaliticoEfd& a) {
                return a.cst == cst && a.cfop == cfop && a.aliquota == aliquota;
            });
            if (it == analiticos.end()) {
                analiticos.push_back({cst, cfop, aliquota});
                it = analiticos.end() - 1;
            }
            const qint64 ipi = CentavosEfd(doItem("IPI"));
            it->operacao += valorItem - calculado.desconto + ipi + icmsSt;
            it->baseIcms += baseIcms;
            it->icms += icms;
            it->baseIcmsSt += baseIcmsSt;
            it->icmsSt += icmsSt;
            it->ipi += ipi;
        }
        // The analytic records of the note, after its items.
        RateiaOperacaoEfd(analiticos, CentavosEfd(campo("TOTALNOTA")));
        for (const AnaliticoEfd& a : analiticos) {
            Escreve(RegistroNfe(QStringLiteral("C190"))
                        .texto(a.cst)
                        .texto(a.cfop)
                        .fixo(a.aliquota)
                        .fixo(CentavosTextoEfd(a.operacao))
                        .fixo(CentavosTextoEfd(a.baseIcms))
                        .fixo(CentavosTextoEfd(a.icms))
                        .fixo(CentavosTextoEfd(a.baseIcmsSt))
                        .fixo(CentavosTextoEfd(a.icmsSt))
                        .fixo(QStringLiteral("0,00"))   // VL_RED_BC
                        .fixo(CentavosTextoEfd(a.ipi))
                        .vazio());                      // COD_OBS
            // The settlement of block E: an entry's ICMS is a credit, an exit's a debit.
            const QChar grupo = a.cfop.isEmpty() ? QChar() : a.cfop[0];
            if (grupo == u'1' || grupo == u'2' || grupo == u'3')
                creditosIcms_ += a.icms;
            else if (grupo == u'5' || grupo == u'6' || grupo == u'7')
                debitosIcms_ += a.icms;
        }
    }
    Termina(QStringLiteral("C100"));
    Inicia(QStringLiteral("C170"));
    Termina(QStringLiteral("C170"));
    Inicia(QStringLiteral("C190"));
    Termina(QStringLiteral("C190"));
}

void CarregaTxt::RegistroC400()
{
    Inicia(QStringLiteral("C400"));
    Query q(db_);
    q.setSql(QStringLiteral("select MODELO, SERIE, TERMINAL from IMPRESSORASPAF where CDLOJA = :cdloja order by MODELO, SERIE"));
    q.setParam(QStringLiteral("cdloja"), loja_);
    bool primeira = true;
    for (q.open(); !q.eof(); q.next()) {
        Escreve(RegistroNfe(QStringLiteral("C400"))
                    .fixo(QStringLiteral("2D"))
                    .texto(TextoEfd(q.field(0)))
                    .texto(TextoEfd(q.field(1)))
                    .texto(TextoEfd(q.field(2))));
        // The reductions are kept per store, not per printer: they follow the store's first
        // printer, since a C405 belongs to the C400 above it.
        if (primeira) {
            Termina(QStringLiteral("C400"));
            RegistroC405();
            Inicia(QStringLiteral("C400"));
        }
        primeira = false;
    }
    Termina(QStringLiteral("C400"));
}

void CarregaTxt::RegistroC405()
{
    Inicia(QStringLiteral("C405"));
    Query q(db_);
    q.setSql(QStringLiteral("select DTMOV, CRO, CRZ, COOFINAL, GT, VENDABRUTA from ECF_REDUCAOZ "
                            "where CDLOJA = :cdloja and DTMOV between :Data1 and :Data2 order by DTMOV, CRZ"));
    VinculaPeriodoEfd(q, loja_, data1_, data2_);
    for (q.open(); !q.eof(); q.next())
        Escreve(RegistroNfe(QStringLiteral("C405"))
                    .fixo(DataEfd(q.field(0).asDate()))
                    .texto(TextoEfd(q.field(1)))
                    .texto(TextoEfd(q.field(2)))
                    .texto(TextoEfd(q.field(3)))
                    .fixo(ValorEfd(DecimalEfd(q.field(4)), 2))
                    .fixo(ValorEfd(DecimalEfd(q.field(5)), 2)));
    Termina(QStringLiteral("C405"));
}

// ------------------------------------------------------------------ block E

void CarregaTxt::BlocoE()
{
    AbreBloco(QLatin1Char('E'));
    Inicia(QStringLiteral("E100"));
    Escreve(RegistroNfe(QStringLiteral("E100")).fixo(DataEfd(data1_)).fixo(DataEfd(data2_)));
    Termina(QStringLiteral("E100"));
    // The period's own operations as block C holds them: the store's own notes are issued
    // outside the system and no adjustment, deduction or earlier balance is kept, so those are 0.
    Inicia(QStringLiteral("E110"));
    const qint64 saldo = debitosIcms_ - creditosIcms_;
    const qint64 apurado = std::max<qint64>(saldo, 0);
    const QString zero = CentavosTextoEfd(0);
    Escreve(RegistroNfe(QStringLiteral("E110"))
                .fixo(CentavosTextoEfd(debitosIcms_))   // VL_TOT_DEBITOS
                .fixo(zero)                             // VL_AJ_DEBITOS
                .fixo(zero)                             // VL_TOT_AJ_DEBITOS
                .fixo(zero)                             // VL_ESTORNOS_CRED
                .fixo(CentavosTextoEfd(creditosIcms_))  // VL_TOT_CREDITOS
                .fixo(zero)                             // VL_AJ_CREDITOS
                .fixo(zero)                             // VL_TOT_AJ_CREDITOS
                .fixo(zero)                             // VL_ESTORNOS_DEB
                .fixo(zero)                             // VL_SLD_CREDOR_ANT
                .fixo(CentavosTextoEfd(apurado))        // VL_SLD_APURADO
                .fixo(zero)                             // VL_TOT_DED
                .fixo(CentavosTextoEfd(apurado))        // VL_ICMS_RECOLHER
                .fixo(CentavosTextoEfd(std::max<qint64>(-saldo, 0)))   // VL_SLD_CREDOR_TRANSPORTAR
                .fixo(zero));                           // DEB_ESP
    Termina(QStringLiteral("E110"));
    FechaBloco();
}

// ------------------------------------------------------------------ block 1

void CarregaTxt::ColetaCartoes()
{
    Query q(db_);
    q.setSql(QStringLiteral("select m.CDMPG, m.DESCRMEIO, m.CARTAODC, f.CDFRN, p.VALOR from PARCVENDAS p join CABVENDAS c on %1 "
                            "join MEIOPGTO m on m.CDMPG = p.CDMPG left join FORNEC f on f.CDFRN = m.CDADMCARTAO "
                            "where c.TBOLETO = 'V' and c.DTVND between :Data1 and :Data2 and p.CDLOJA = :cdloja "
                            "and m.CARTAODC in ('C', 'D') order by c.DTVND, c.NBOLETO, p.NPARCELA")
                 .arg(JuncaoItensDoDocumento(DocumentoComItens::ParcelaVenda, QStringLiteral("p"), QStringLiteral("c"))));
    VinculaPeriodoEfd(q, loja_, data1_, data2_);
    // A card means without a registered administrator cannot be declared: the file would name no
    // participant, and the validator refuses it.
    QStringList semAdministradora;
    for (q.open(); !q.eof(); q.next()) {
        if (q.field(3).isNull()) {
            const QString meio = TextoEfd(q.field(0)) + QStringLiteral(" - ") + TextoEfd(q.field(1));
            if (!semAdministradora.contains(meio))
                semAdministradora << meio;
            continue;
        }
        const int cdfrn = q.field(3).asInteger();
        auto it = std::find_if(cartoes_.begin(), cartoes_.end(), [&](const CartaoAdministradora& c) { return c.cdfrn == cdfrn; });
        if (it == cartoes_.end()) {
            cartoes_.push_back({cdfrn, Decimal(0, 2), Decimal(0, 2)});
            it = cartoes_.end() - 1;
        }
        Decimal& total = TextoEfd(q.field(2)) == QLatin1String("C") ? it->credito : it->debito;
        const Decimal valor = DecimalEfd(q.field(4));
        const int escala = std::max(total.scale(), valor.scale());
        total = Decimal(total.rescaled(escala)->units() + valor.rescaled(escala)->units(), escala);
    }
    if (!semAdministradora.isEmpty())
        throw ErroDeEntrada(QStringLiteral("Os meios de pagamento de cartão %1 não têm a administradora do cartão cadastrada. "
                                           "Informe-a no cadastro de meios de pagamento e gere o arquivo de novo.")
                                .arg(semAdministradora.join(QStringLiteral(", "))));
}

void CarregaTxt::Bloco1()
{
    AbreBloco(QLatin1Char('1'));
    Inicia(QStringLiteral("1010"));
    // The indicators of the block's records: only card operations (the seventh) may be reported,
    // and only when there are some; the later layouts' indicators after the first nine.
    RegistroNfe r1010(QStringLiteral("1010"));
    const int indicadores = DesdeVersao(14) ? 13 : DesdeVersao(13) ? 12 : 9;
    for (int i = 1; i <= indicadores; ++i)
        r1010.fixo(i == 7 && !cartoes_.empty() ? QStringLiteral("S") : QStringLiteral("N"));
    Escreve(r1010);
    Termina(QStringLiteral("1010"));
    Inicia(QStringLiteral("1600"));
    // By the administrator each total belongs to, as block 0 declares it.
    for (const CartaoAdministradora& c : cartoes_)
        Escreve(RegistroNfe(QStringLiteral("1600"))
                    .texto(QLatin1Char('F') + QString::number(c.cdfrn))
                    .fixo(ValorEfd(c.credito, 2))
                    .fixo(ValorEfd(c.debito, 2)));
    Termina(QStringLiteral("1600"));
    FechaBloco();
}

// ------------------------------------------------------------------ block 9

void CarregaTxt::Bloco9()
{
    Inicia(QStringLiteral("9001"));
    Termina(QStringLiteral("9001"));
    // One 9900 per record type of the file, block 9's own included, in the order each first
    // appears; 9900 counts its own lines, 9990 the block's lines and 9999 the file's.
    std::vector<ContagemEfd> tipos;
    const auto conta = [&](const QString& registro, int linhas) {
        for (ContagemEfd& c : tipos)
            if (c.registro == registro) {
                c.linhas += linhas;
                return;
            }
        tipos.push_back({registro, linhas});
    };
    for (const RegistroNfe& r : linhas_)
        conta(r.tag(), 1);
    conta(QStringLiteral("9001"), 1);
    const int linhas9900 = int(tipos.size()) + 3;   // these types, 9900, 9990 and 9999
    conta(QStringLiteral("9900"), linhas9900);
    conta(QStringLiteral("9990"), 1);
    conta(QStringLiteral("9999"), 1);
    contagem_ = tipos;
    const int antes = int(linhas_.size());
    linhas_.push_back(RegistroNfe(QStringLiteral("9001")).fixo(QStringLiteral("0")));
    Inicia(QStringLiteral("9900"));
    for (const ContagemEfd& c : contagem_)
        linhas_.push_back(RegistroNfe(QStringLiteral("9900")).fixo(c.registro).fixo(QString::number(c.linhas)));
    Termina(QStringLiteral("9900"));
    Inicia(QStringLiteral("9990"));
    linhas_.push_back(RegistroNfe(QStringLiteral("9990")).fixo(QString::number(linhas9900 + 3)));
    Termina(QStringLiteral("9990"));
    Inicia(QStringLiteral("9999"));
    linhas_.push_back(RegistroNfe(QStringLiteral("9999")).fixo(QString::number(antes + linhas9900 + 3)));
    Termina(QStringLiteral("9999"));
}

} // namespace efd
