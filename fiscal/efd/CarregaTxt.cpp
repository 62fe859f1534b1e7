#include "fiscal/efd/CarregaTxt.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "core/Sessao.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/efd/FormasEfd.h"
#include "fiscal/efd/VerificadorEfd.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "db/Savepoint.h"
#include "fiscal/nfe/RegistroNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "purchases/RegrasCompras.h"
#include "db/BrLocale.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

// Resources of a static library are registered by hand, from the global namespace: the record
// layout the files are checked against lives beside this unit.
static void initEfdResources() { Q_INIT_RESOURCE(efd); }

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
    {"E116", {"Início do registro E116 Obrigações do ICMS a recolher"}, "Fim do registro E116"},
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

// The unit of a product as its notes declare it (the one rule of the NF-e writers); the layout wants one in
// 0200 and C170, declared in 0190, so an item the product register lacks is counted in units.
QString UnidadeEfd(Database& db, const QString& cdmrc)
{
    const QString u = nfe::UnidadeDoProdutoNfe(db, cdmrc, QString()).trimmed();
    return u.isEmpty() ? QStringLiteral("UN") : u;
}

// Cents of a column (NULL as 0), rounded half away from zero.
qint64 CentavosEfd(const Field& f)
{
    const std::optional<Decimal> d = DecimalEfd(f).rescaled(2);
    return d ? d->units() : 0;
}

qint64 CentavosDecimalEfd(const Decimal& d)
{
    const std::optional<Decimal> c = d.rescaled(2);
    return c ? c->units() : 0;
}

QString CentavosTextoEfd(qint64 centavos)
{
    return ValorEfd(Decimal(centavos, 2), 2);
}

} // namespace

// The analytic record of a note: its items of one CST, CFOP and ICMS rate summed, in cents.
struct AnaliticoEfd {
    QString cst, cfop, aliquota;
    qint64 operacao = 0, baseIcms = 0, icms = 0, baseIcmsSt = 0, icmsSt = 0, ipi = 0;
};

namespace {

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

// A C100 with its VL_BC_ICMS and VL_ICMS (fields 21 and 22) the sums of its analytic records.
nfe::RegistroNfe ComTotaisIcmsEfd(nfe::RegistroNfe c100, const std::vector<AnaliticoEfd>& analiticos)
{
    qint64 base = 0, icms = 0;
    for (const AnaliticoEfd& a : analiticos) {
        base += a.baseIcms;
        icms += a.icms;
    }
    return c100.troca(20, CentavosTextoEfd(base)).troca(21, CentavosTextoEfd(icms));
}

} // namespace

using nfe::RegistroNfe;

// C100's IND_PGTO of a purchase, from its instalments: one due by the day the goods came in is in
// cash ("0"), any later one on terms ("1"). A purchase kept without instalments goes by the
// header's payment ("0" in cash, "1" on terms), else was paid no way the system knows ("9"; "2",
// others, in the layouts before 2012). The header's field once kept the count of instalments.
QString CarregaTxt::PagamentoDaCompra(const QVariant& cdfrn, const QVariant& ndocum, const QDate& entrada,
                                      const QString& tipo)
{
    Query q(db_);
    q.setSql(QStringLiteral("select count(*), max(DTVENCIM) from PARCCOMPRAS where CDLOJA = :CDLOJA and CDFRN = :CDFRN "
                            "and NDOCUM = :NDOCUM"));
    q.setParam(QStringLiteral("CDLOJA"), loja_);
    q.setParam(QStringLiteral("CDFRN"), cdfrn);
    q.setParam(QStringLiteral("NDOCUM"), ndocum);
    q.open();
    const int parcelas = q.eof() ? 0 : q.field(0).asInteger();
    if (parcelas == 0) {
        if (tipo == QLatin1String("0") || tipo == QLatin1String("1"))
            return tipo;
        return DesdeVersao(5) ? QStringLiteral("9") : QStringLiteral("2");
    }
    const QDate ultima = q.field(1).isNull() ? QDate() : q.field(1).asDate();
    return parcelas == 1 && (!ultima.isValid() || !entrada.isValid() || ultima <= entrada) ? QStringLiteral("0")
                                                                                             : QStringLiteral("1");
}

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
    notasSemChave_.clear();
    creditosIcms_ = 0;
    debitosIcms_ = 0;
    apuracao_ = {};
    saldoDoAnterior_ = false;
    seguinteDesatualizado_.reset();
    notas_.clear();
    linhas_.clear();
    bloco_.clear();
    linhasArquivo_ = 0;
    nomeArquivo_ = arquivo;
    versao_ = VersaoLeiauteEfd(data1_);
    versaoNumero_ = versao_.toInt();

    lojaLida_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :cdloja"), {{QStringLiteral("cdloja"), loja_}});
    // The validator refuses a file without the store's profile or its accountant.
    if (const QStringList faltas = FaltasDaLojaEfd(lojaLida_); !faltas.isEmpty())
        throw ErroDeEntrada(QStringLiteral("O arquivo não foi gerado: falta no cadastro da loja %1.")
                                .arg(faltas.join(QStringLiteral(", "))));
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
    // A file the validator would refuse is not offered: the clerk is told what is wrong, by line,
    // record and note, and the chosen file stays as it was.
    QStringList texto;
    for (const RegistroNfe& r : linhas_)
        texto << QLatin1Char('|') + r.linha() + QLatin1Char('|');
    static const VerificadorEfd verificador = [] {
        initEfdResources();
        return VerificadorEfd();
    }();
    if (const QStringList erros = verificador.Verifica(texto); !erros.isEmpty()) {
        Progresso(QStringLiteral("Arquivo recusado pela verificação:"));
        for (const QString& e : erros)
            Progresso(e);
        throw ErroDeEntrada(QStringLiteral("O arquivo não foi gerado: o validador o recusaria.\r%1")
                                .arg(erros.mid(0, 20).join(QLatin1Char('\r'))));
    }
    for (const RegistroNfe& r : linhas_) {
        const QByteArray bytes = br::paraWindows1252(QLatin1Char('|') + r.linha() + QLatin1Char('|')) + "\r\n";
        if (arquivo_->write(bytes) != bytes.size())
            throw ErroDeEntrada(QStringLiteral("O arquivo %1 não pôde ser gravado (%2).").arg(nomeArquivo_, arquivo_->errorString()));
        ++linhasArquivo_;
    }
    // The log's last line says the file is done, after the last register's own.
    Progresso(QStringLiteral("Fim do arquivo"));
    // The settlement is kept with its file: a file that cannot be kept leaves the row to the
    // caller's rollback, and a row that cannot be written leaves the chosen file as it was.
    GuardaApuracao();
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
    // What the later blocks name is gathered first, so that block 0 declares all of it and
    // nothing else.
    ColetaCartoes();
    ColetaNotas();
    ColetaParticipantes();
    Registro0150();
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
    // Block 1 names the card operations by their administrator; block C's notes have entered
    // theirs as they were read.
    for (const CartaoAdministradora& c : cartoes_)
        EntraParticipante(QLatin1Char('F'), c.cdfrn);
}

void CarregaTxt::EntraParticipante(QChar tipo, int codigo)
{
    EntraParticipante(tipo, QString::number(codigo));
}

void CarregaTxt::EntraParticipante(QChar tipo, const QString& codigo)
{
    const QString chave = tipo + codigo;
    if (participantesVistos_.contains(chave))
        return;
    participantesVistos_.insert(chave);
    participantes_.push_back({tipo, codigo});
}

void CarregaTxt::EntraProduto(const QString& codigo)
{
    if (codigo.isEmpty() || produtosVistos_.contains(codigo))
        return;
    produtosVistos_.insert(codigo);
    produtos_ << codigo;
}

void CarregaTxt::Registro0150()
{
    Inicia(QStringLiteral("0150"));
    Query cliente(db_);
    cliente.setSql(QStringLiteral("select * from CLIENTES where CDCLIE = :CODIGO"));
    Query fornecedor(db_);
    fornecedor.setSql(QStringLiteral("select * from FORNEC where CDFRN = :CODIGO"));
    Query loja(db_);
    loja.setSql(QStringLiteral("select * from LOJA where CDLOJA = :CODIGO"));
    for (const Participante& p : participantes_) {
        const bool ehCliente = p.tipo == QLatin1Char('C');
        const bool ehLoja = p.tipo == QLatin1Char('L');
        Query& q = ehCliente ? cliente : ehLoja ? loja : fornecedor;
        q.close();
        if (ehLoja)
            q.setParam(QStringLiteral("CODIGO"), p.codigo);
        else
            q.setParam(QStringLiteral("CODIGO"), p.codigo.toInt());
        q.open();
        if (q.eof())
            continue;
        const auto texto = [&](const char* coluna) {
            const Field* f = q.findField(QString::fromLatin1(coluna));
            return f ? TextoEfd(*f) : QString();
        };
        const auto valor = [&](const char* coluna) { return q.fieldByName(QString::fromLatin1(coluna)).value(); };
        // One document, by the participant's kind: a client by its kind of person, a supplier
        // (whose register tells no kind) or a store of the group a company when it has a CNPJ.
        const bool empresa = ehCliente ? texto("TIPO") == QLatin1String("J") : !CnpjDaLoja(texto("CGC")).isEmpty();
        const QString endereco = ehLoja ? texto("ENDERECO")
                                        : (texto("LOGRADOURO") + QLatin1Char(' ') + texto(ehCliente ? "ENDRES" : "ENDERECO"))
                                              .trimmed();   // no street type: the address alone
        Escreve(RegistroNfe(QStringLiteral("0150"))
                    .texto(p.tipo + p.codigo)
                    .texto(texto(ehCliente ? "NOME" : "RAZAO"))
                    .fixo(QStringLiteral("01058"))
                    .texto(empresa ? CnpjDaLoja(texto("CGC")) : QString())
                    .texto(empresa ? QString() : DigitosEfd(texto("CPF")))
                    .texto(DigitosEfd(texto("INSCEST")))
                    .texto(CodigoCidade(valor(ehCliente ? "CIDRES" : ehLoja ? "CODCID" : "CDCID")))
                    .texto(DigitosEfd(texto(ehCliente ? "CODSUFRAMA" : "SUFRAMA")))
                    .texto(endereco)
                    .texto(texto("NUMERO"))
                    .texto(texto("COMPLEMENTO"))
                    .texto(NomeBairro(valor(ehCliente ? "BAIRES" : ehLoja ? "CODBAI" : "CDBAI"))));
    }
    Termina(QStringLiteral("0150"));
}

void CarregaTxt::ColetaUnidades()
{
    // The units the file's items are declared in (0200, C170), each once: 0190 declares those and
    // no other of the register.
    QSet<QString> vistas;
    for (const QString& codigo : std::as_const(produtos_)) {
        const QString unidade = UnidadeEfd(db_, codigo);
        if (!vistas.contains(unidade)) {
            vistas.insert(unidade);
            unidades_ << unidade;
        }
    }
    std::sort(unidades_.begin(), unidades_.end());
}

void CarregaTxt::Registro0190()
{
    Inicia(QStringLiteral("0190"));
    // A unit is described by the register's row of that code, or by the row that names it (a
    // numbered code), or by itself.
    Query d(db_);
    d.setSql(QStringLiteral("select first 1 DESCRUND from UNIDADE where upper(trim(CDUND)) = :UNIDADE or "
                            "upper(trim(DESCRUND)) starting with :UNIDADE order by case when upper(trim(CDUND)) = :UNIDADE "
                            "then 0 else 1 end, CDUND"));
    for (const QString& u : std::as_const(unidades_)) {
        d.close();
        d.setParam(QStringLiteral("UNIDADE"), u.toUpper());
        d.open();
        const QString descricao = d.eof() ? QString() : TextoEfd(d.field(0));
        Escreve(RegistroNfe(QStringLiteral("0190")).texto(u).texto(descricao.isEmpty() ? u : descricao));
    }
    Termina(QStringLiteral("0190"));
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
            .texto(UnidadeEfd(db_, codigo))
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
    for (const RegistroNfe& r : notas_)
        Escreve(r);
    Termina(QStringLiteral("C100"));
    Inicia(QStringLiteral("C170"));
    Termina(QStringLiteral("C170"));
    Inicia(QStringLiteral("C190"));
    Termina(QStringLiteral("C190"));
}

void CarregaTxt::ColetaNotas()
{
    // An entry belongs to the period of its entry date (DT_E_S), whatever its issue date; a
    // purchase kept without one, to the period of its issue.
    Query compras(db_);
    compras.setSql(QStringLiteral("select c.*, f.RAZAO as RAZAOFORNECEDOR from CABCOMPRAS c left join FORNEC f on f.CDFRN = c.CDFRN "
                                  "where c.CDLOJA = :cdloja and coalesce(c.DTENTR, c.DTEMISSAO) between :Data1 and :Data2 "
                                  "order by coalesce(c.DTENTR, c.DTEMISSAO), c.DTEMISSAO, c.CDFRN, c.NDOCUM"));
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
        // The header's operation stands for an item kept without one of its own (typed before
        // the item dialog proposed it).
        const QString cfopDaNota = CfopEntradaCompra(campo("CFOP").asString());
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
            .fixo(PagamentoDaCompra(campo("CDFRN").value(), campo("NDOCUM").value(),
                                    campo("DTENTR").isNull() ? campo("DTEMISSAO").asDate() : campo("DTENTR").asDate(),
                                    TextoEfd(campo("TIPO"))))
            .fixo(valor("DESCONTO"))
            .fixo(QStringLiteral("0,00"))
            .fixo(valor("SUBTOTALNF"))
            .fixo(IndicadorFreteEfd(campo("TPFRETE").asString(), versaoNumero_));
        for (const char* coluna : {"FRETE", "VALSEGURO", "OUTRASDESP"})
            c100.fixo(valor(coluna));
        // VL_BC_ICMS and VL_ICMS (fields 21 and 22) are the sums of the note's analytic records,
        // set once its items are read; the header's figures the clerk may have left stand for the rest.
        c100.fixo(QString()).fixo(QString());
        for (const char* coluna : {"BASESUBST", "VALORSUBST", "IPI", "VLPIS", "VLCOFINS", "VLPISST", "VLCOFINSST"})
            c100.fixo(valor(coluna));
        const size_t posicaoC100 = notas_.size();
        notas_.push_back(c100);
        EntraParticipante(QLatin1Char('F'), campo("CDFRN").asInteger());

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
            QString cfop = CfopEntradaCompra(doItem("CFOP").asString());
            if (cfop.isEmpty())
                cfop = cfopDaNota;
            // What the note gave for the item stands; an item kept without it (typed by hand
            // before the values were kept) is worked out again from its quantity and price.
            const ValoresFiscaisItemCompra calculado =
                ValoresFiscaisDoItemCompra(doItem("QUANTFAT").asFloat(), doItem("PRUNIT").asFloat(), doItem("DESCONTO").asFloat(),
                                           doItem("PERCICMS").asFloat());
            const auto daNota = [&](const char* coluna, qint64 semNota) {
                return doItem(coluna).isNull() ? semNota : CentavosEfd(doItem(coluna));
            };
            const qint64 valorItem = daNota("VLITEM", calculado.valor);
            const qint64 desconto = daNota("VLDESC", calculado.desconto);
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
                .texto(UnidadeEfd(db_, cdmrc))
                .fixo(CentavosTextoEfd(valorItem))
                .fixo(CentavosTextoEfd(desconto))
                .fixo(QStringLiteral("0"))   // IND_MOV: the goods came into stock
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
            notas_.push_back(c170);
            EntraProduto(cdmrc);

            auto it = std::find_if(analiticos.begin(), analiticos.end(), [&](const AnaliticoEfd& a) {
                return a.cst == cst && a.cfop == cfop && a.aliquota == aliquota;
            });
            if (it == analiticos.end()) {
                analiticos.push_back({cst, cfop, aliquota});
                it = analiticos.end() - 1;
            }
            const qint64 ipi = CentavosEfd(doItem("IPI"));
            it->operacao += valorItem - desconto + ipi + icmsSt;
            it->baseIcms += baseIcms;
            it->icms += icms;
            it->baseIcmsSt += baseIcmsSt;
            it->icmsSt += icmsSt;
            it->ipi += ipi;
        }
        // The analytic records of the note, after its items.
        RateiaOperacaoEfd(analiticos, CentavosEfd(campo("TOTALNOTA")));
        notas_[posicaoC100] = ComTotaisIcmsEfd(notas_[posicaoC100], analiticos);
        EntraAnaliticos(analiticos);
    }
    NotasProprias();
}

void CarregaTxt::EntraAnaliticos(const std::vector<AnaliticoEfd>& analiticos)
{
    for (const AnaliticoEfd& a : analiticos) {
        notas_.push_back(RegistroNfe(QStringLiteral("C190"))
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

namespace {

// The documents the store issues its own notes for: the header table, its key, the participant
// (an expression of the header: its kind's letter and its code), the column that tells a cancelled
// note, and the document's name.
struct EspecieNotaPropriaEfd {
    const char* tabela;
    const char* tboleto;       // "-" where the table has no TBOLETO
    const char* chave;
    bool daLoja;               // the store is part of the key
    const char* participante;  // 'C' a client, 'F' a supplier, 'L' a store of the group, and its code
    const char* cancelado;     // null where no cancellation is kept
    const char* nome;
};
const EspecieNotaPropriaEfd kEspeciesNotaPropriaEfd[] = {
    {"CABVENDAS", "V", "NBOLETO", true, "'C' || CDCLIE", "CANCELADO", "venda"},
    // An other movement goes to a client or, when CLIFOR says so, to a supplier.
    {"CABVENDAS", "C", "NBOLETO", true, "case when CLIFOR = 'F' then 'F' || CDFRN else 'C' || CDCLIE end", "CANCELADO",
     "movimentação"},
    {"CABDEVVENDAS", "-", "NBOLETO", true, "'C' || CDCLIE", "CANCELADO", "devolução de venda"},
    {"CABDEVCOMPRAS", "-", "NBOLETO", true, "'F' || CDFRN", "CANCELADO", "devolução de compra"},
    {"CABCONSIG", "-", "NDOCUM", false, "'L' || LOJADEST", "CANCELADO", "consignação"},
    {"CABDEVCONSIG", "-", "NDOCUM", false, "'L' || LOJADEST", "CANCELADO", "devolução de consignação"},
};

const EspecieNotaPropriaEfd* EspecieDaFichaEfd(const QString& tabela, const QString& tboleto)
{
    for (const EspecieNotaPropriaEfd& e : kEspeciesNotaPropriaEfd)
        if (tabela == QLatin1String(e.tabela) && tboleto == QLatin1String(e.tboleto))
            return &e;
    return nullptr;
}

// C100's IND_FRT of a note's transport mode (modFrete), in the codes of the file's version.
QString IndicadorFreteDaModalidadeEfd(const QString& modFrete, int versao)
{
    // The purchase form's codes: 0 a third party, 1 the issuer, 2 the recipient, 3 none.
    const QString m = modFrete.trimmed();
    const QString codigo = m == QLatin1String("0") || m == QLatin1String("3")   ? QStringLiteral("1")
                           : m == QLatin1String("1") || m == QLatin1String("4") ? QStringLiteral("2")
                           : m == QLatin1String("2")                            ? QStringLiteral("0")
                                                                                : QStringLiteral("3");
    return IndicadorFreteEfd(codigo, versao);
}

// CST_ICMS of a kept record (the origin's digit and the code the note wrote): a Simples code is
// in table B's other situations.
QString CstDaFichaEfd(const QString& cst)
{
    return CstIcmsEfd(cst.left(1), cst.mid(1), cst.mid(1));
}

// An other movement's note as its writer builds it now: the writer's own run, under a savepoint
// never released, so that nothing it writes stays.
std::optional<nfe::FichaEfdNfe> FichaDaMovimentacaoAtual(Database& db, const nfe::VendaNfe& movimento,
                                                         nfe::EscritorNfe escritor)
{
    Savepoint ponto(db.defaultTransaction(), QStringLiteral("FICHA_MOVIMENTACAO_EFD"));
    nfe::NotaOutraMovimentacaoNfe nota(escritor, db, movimento);
    nota.monta(QStringLiteral("0"));
    return nota.ficha();
}

} // namespace


void CarregaTxt::EntraNotaCancelada(const QString& operacao, const QString& chave)
{
    // A cancelled note: its situation and key only. The key carries the note's series (3 digits)
    // and number (9).
    RegistroNfe c100(QStringLiteral("C100"));
    c100.fixo(operacao == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
        .fixo(QStringLiteral("0"))
        .vazio()
        .fixo(QStringLiteral("55"))
        .fixo(QStringLiteral("02"));
    c100.texto(QString::number(chave.mid(22, 3).toInt())).texto(QString::number(chave.mid(25, 9).toLongLong())).texto(chave);
    c100.vazios(20);
    notas_.push_back(c100);
}

void CarregaTxt::EntraNotaPropria(const nfe::FichaEfdNfe& ficha, const QString& participanteLido, const QString& chave)
{
    // The participant is its kind's letter and its code.
    const QString participante = participanteLido.size() < 2 ? QString() : participanteLido;
    const nfe::ValoresItemNfe t = ficha.total();
    std::vector<AnaliticoEfd> analiticos;
    for (const nfe::AnaliticoFichaNfe& a : ficha.analiticos) {
        AnaliticoEfd r{CstDaFichaEfd(a.cst), a.cfop, ValorEfd(a.aliquota, 2)};
        r.operacao = nfe::EmCentavosNfe(nfe::TotalDaNotaNfe(a.soma));
        r.baseIcms = nfe::EmCentavosNfe(a.soma.vBC);
        r.icms = nfe::EmCentavosNfe(a.soma.vICMS);
        r.baseIcmsSt = nfe::EmCentavosNfe(a.soma.vBCST);
        r.icmsSt = nfe::EmCentavosNfe(a.soma.vST);
        r.ipi = nfe::EmCentavosNfe(a.soma.vIPI) + nfe::EmCentavosNfe(a.soma.vIPIDevol);
        analiticos.push_back(r);
    }
    qint64 total = 0, ipi = 0;
    for (const AnaliticoEfd& a : analiticos) {
        total += a.operacao;
        ipi += a.ipi;
    }
    const auto valor = [](const Decimal& d) { return ValorEfd(d, 2); };
    // "Without payment" is a code of the layouts from 2012; the earlier ones call it other.
    QString pagamento = ficha.pagamento.isEmpty() ? QStringLiteral("9") : ficha.pagamento;
    if (pagamento == QLatin1String("9") && !DesdeVersao(5))
        pagamento = QStringLiteral("2");
    RegistroNfe c100(QStringLiteral("C100"));
    c100.fixo(ficha.operacao == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
        .fixo(QStringLiteral("0"))
        .texto(participante)
        .fixo(QStringLiteral("55"))
        .fixo(QStringLiteral("00"))
        .texto(QString::number(chave.mid(22, 3).toInt()))      // the key's series (3 digits)
        .texto(QString::number(chave.mid(25, 9).toLongLong()))  // and number (9)
        .texto(chave)
        .fixo(DataEfd(ficha.emissao))
        .fixo(DataEfd(ficha.saida.isValid() ? ficha.saida : ficha.emissao))
        .fixo(CentavosTextoEfd(total))
        .fixo(pagamento)
        .fixo(valor(t.vDesc))
        .fixo(QStringLiteral("0,00"))
        .fixo(valor(t.vProd))
        .fixo(IndicadorFreteDaModalidadeEfd(ficha.frete, versaoNumero_));
    for (const Decimal* v : {&t.vFrete, &t.vSeg, &t.vOutro})
        c100.fixo(valor(*v));
    c100.fixo(QString()).fixo(QString());   // VL_BC_ICMS and VL_ICMS: the analytic records' sums
    for (const Decimal* v : {&t.vBCST, &t.vST})
        c100.fixo(valor(*v));
    c100.fixo(CentavosTextoEfd(ipi)).fixo(valor(t.vPIS)).fixo(valor(t.vCOFINS));
    c100.fixo(QStringLiteral("0,00")).fixo(QStringLiteral("0,00"));   // VL_PIS_ST, VL_COFINS_ST
    notas_.push_back(ComTotaisIcmsEfd(c100, analiticos));
    if (!participante.isEmpty())
        EntraParticipante(participante[0], participante.mid(1));
    EntraAnaliticos(analiticos);
}

void CarregaTxt::NotasProprias()
{
    // The store's own notes, of every kind, by the day they were issued and with the figures
    // their export kept: an exit or an entry of the store's own issue, declared by its key.
    Query cab(db_);
    for (const nfe::FichaGuardadaNfe& f : nfe::FichasEfdDoPeriodo(db_, loja_, data1_, data2_)) {
        const EspecieNotaPropriaEfd* e = EspecieDaFichaEfd(f.tabela, f.tboleto);
        if (!e)
            continue;
        const bool comTboleto = QLatin1String(e->tboleto) != QLatin1String("-");
        cab.close();
        cab.setSql(QStringLiteral("select CHV_NFE, NFE, trim(%1), %2, (select first 1 a.XML from NFEAUTORIZADA a where "
                                  "a.CHV_NFE = %3.CHV_NFE) from %3 where %4 = :DOC%5%6")
                       .arg(QString::fromLatin1(e->participante),
                            e->cancelado ? QString::fromLatin1(e->cancelado) : QStringLiteral("cast('N' as varchar(1))"),
                            QString::fromLatin1(e->tabela), QString::fromLatin1(e->chave),
                            e->daLoja ? QStringLiteral(" and CDLOJA = :CDLOJA") : QString(),
                            comTboleto ? QStringLiteral(" and TBOLETO = :TBOLETO") : QString()));
        cab.setParam(QStringLiteral("DOC"), f.documento);
        if (e->daLoja)
            cab.setParam(QStringLiteral("CDLOJA"), f.loja);
        if (comTboleto)
            cab.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(e->tboleto));
        cab.open();
        if (cab.eof())
            continue;
        const QString nome = QStringLiteral("%1 %2").arg(QString::fromUtf8(e->nome)).arg(f.documento);
        const QString chave = nfe::ChaveAcessoNfe(TextoEfd(cab.field(0)));
        if (chave.isEmpty()) {
            EntraSemChave(QStringLiteral("%1 (NF-e %2 de %3)").arg(nome, TextoEfd(cab.field(1)), br::date(f.ficha.emissao)));
            continue;
        }
        if (TextoEfd(cab.field(3)).toUpper() == QLatin1String("S")) {
            EntraNotaCancelada(f.ficha.operacao, chave);
            continue;
        }
        // The authorised file is the note the authority holds: what it says is declared.
        std::optional<nfe::FichaEfdNfe> autorizada =
            cab.field(4).isNull() ? std::nullopt : nfe::FichaDoXmlNfe(cab.field(4).asBytes());
        if (autorizada && autorizada->pagamento.isEmpty())
            autorizada->pagamento = f.ficha.pagamento;
        EntraNotaPropria(autorizada ? *autorizada : f.ficha, TextoEfd(cab.field(2)), chave);
    }
    VendasSemFicha();
}

void CarregaTxt::EntraSemChave(const QString& nota)
{
    notasSemChave_ << nota;
    Progresso(QStringLiteral("Nota sem chave de acesso, fora do bloco C: %1").arg(nota));
}

void CarregaTxt::VendasSemFicha()
{
    // The sales and other movements exported before the export kept their notes' figures: read
    // from the authorised file the store recorded with the key; without one, as the store's writer
    // builds the note now, and the log says so. One exported without its key recorded is named.
    Query vendas(db_);
    vendas.setSql(QStringLiteral("select v.NBOLETO, case when v.TBOLETO = 'C' and v.CLIFOR = 'F' then 'F' || trim(v.CDFRN) "
                                 "else 'C' || trim(v.CDCLIE) end, v.CHV_NFE, v.CANCELADO, v.DTVND, v.DTSAIDA, v.TIPO, "
                                 "v.CONTAFRETE, v.CDLOJA, (select first 1 a.XML from NFEAUTORIZADA a where a.CHV_NFE = "
                                 "v.CHV_NFE), v.TBOLETO, v.TIPONFE from CABVENDAS v "
                                 "where coalesce(nullif(trim(v.CDLOJA3), ''), v.CDLOJA) = :cdloja and v.TBOLETO in ('V', 'C') "
                                 "and v.DTVND between :Data1 and :Data2 "
                                 "and ((v.CHV_NFE is not null and trim(v.CHV_NFE) <> '') or v.NFE > 0) and not exists (select 1 "
                                 "from NFEEFD e where e.CDLOJA = v.CDLOJA and e.TABELA = 'CABVENDAS' and e.TBOLETO = v.TBOLETO "
                                 "and e.NDOC = v.NBOLETO) order by v.DTVND, v.NBOLETO, v.TBOLETO desc, v.CDLOJA"));
    VinculaPeriodoEfd(vendas, loja_, data1_, data2_);
    const nfe::EscritorNfe escritor = nfe::EscritorDaLojaNfe(lojaLida_);
    for (vendas.open(); !vendas.eof(); vendas.next()) {
        const QString chave = nfe::ChaveAcessoNfe(vendas.field(2).asString());
        const int nboleto = vendas.field(0).asInteger();
        const QDate dataVenda = vendas.field(4).asDate();
        const bool movimentacao = vendas.field(10).asString().trimmed() == QLatin1String("C");
        const QString nome = movimentacao ? QStringLiteral("movimentação") : QStringLiteral("venda");
        if (chave.isEmpty()) {
            EntraSemChave(QStringLiteral("%1 %2 (%3)").arg(nome).arg(nboleto).arg(br::date(dataVenda)));
            continue;
        }
        if (vendas.field(3).asString().trimmed().toUpper() == QLatin1String("S")) {
            // A sale goes out; a movement out or in as its TIPONFE says.
            const bool entrada = movimentacao && vendas.field(11).asString().trimmed() == QLatin1String("0");
            EntraNotaCancelada(entrada ? QStringLiteral("0") : QStringLiteral("1"), chave);
            continue;
        }
        // In cash when the sale's kind says so, else on terms; a movement goes without payment.
        const QString pagamento = movimentacao ? QStringLiteral("9")
                                  : vendas.field(6).asString().trimmed().left(1) == QLatin1String("0") ? QStringLiteral("0")
                                                                                                        : QStringLiteral("1");
        std::optional<nfe::FichaEfdNfe> ficha =
            vendas.field(9).isNull() ? std::nullopt : nfe::FichaDoXmlNfe(vendas.field(9).asBytes());
        if (ficha) {
            if (ficha->pagamento.isEmpty())
                ficha->pagamento = pagamento;
        } else {
            const nfe::VendaNfe documento{vendas.field(8).asString().trimmed(), nboleto};
            try {
                ficha = movimentacao ? FichaDaMovimentacaoAtual(db_, documento, escritor) : std::nullopt;
                if (!movimentacao) {
                    const nfe::NotaDaVendaNfe nota = nfe::ItensDaNotaVendaNfe(db_, documento, escritor);
                    ficha = nfe::FichaEfdNfe();
                    ficha->emissao = dataVenda;
                    ficha->saida = vendas.field(5).isNull() ? dataVenda : vendas.field(5).asDate();
                    ficha->pagamento = pagamento;
                    // The freight by the sale's CONTAFRETE: the issuer's, none, or the recipient's.
                    const QString conta = vendas.field(7).asString().trimmed();
                    ficha->frete = conta == QLatin1String("0")   ? QStringLiteral("0")
                                   : conta == QLatin1String("2") ? QStringLiteral("9")
                                                                 : QStringLiteral("1");
                    for (const nfe::ItemDaNotaNfe& i : nota.itens)
                        ficha->soma(i.origem, i.situacao, i.cfop,
                                    Decimal::fromDouble(i.aliquotaIcms, 2).value_or(nfe::CentavosNfe(0)), i.valores);
                }
            } catch (const ErroDeEntrada& e) {
                throw ErroDeEntrada(QStringLiteral("A nota da %1 %2 (chave %3) não pôde ser lida: %4")
                                        .arg(nome)
                                        .arg(nboleto)
                                        .arg(chave, e.mensagem()));
            }
            Progresso(QStringLiteral("%1 %2 (chave %3) sem os valores guardados na exportação nem o XML autorizado: "
                                     "declarada pelos dados atuais da %4")
                          .arg(nome.left(1).toUpper() + nome.mid(1))
                          .arg(nboleto)
                          .arg(chave, nome));
        }
        EntraNotaPropria(*ficha, vendas.field(1).asString().trimmed(), chave);
    }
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
    // The period's own operations as block C holds them, from the credit the period before
    // carried over: kept when its file was written, or typed for the first period the system
    // writes. No adjustment or deduction is kept, so those are 0.
    Inicia(QStringLiteral("E110"));
    const std::optional<ApuracaoGuardadaEfd> anterior = ApuracaoAnteriorEfd(db_, loja_, data1_);
    saldoDoAnterior_ = anterior.has_value();
    const qint64 saldoAnterior = CentavosDecimalEfd(anterior ? anterior->credorTransportar : saldoCredorInformado);
    if (saldoAnterior < 0)
        throw ErroDeEntrada(QStringLiteral("O saldo credor do período anterior não pode ser negativo."));
    apuracao_ = ApuraIcmsEfd(debitosIcms_, creditosIcms_, saldoAnterior);
    const QString zero = CentavosTextoEfd(0);
    Escreve(RegistroNfe(QStringLiteral("E110"))
                .fixo(CentavosTextoEfd(apuracao_.debitos))              // VL_TOT_DEBITOS
                .fixo(zero)                                             // VL_AJ_DEBITOS
                .fixo(zero)                                             // VL_TOT_AJ_DEBITOS
                .fixo(zero)                                             // VL_ESTORNOS_CRED
                .fixo(CentavosTextoEfd(apuracao_.creditos))             // VL_TOT_CREDITOS
                .fixo(zero)                                             // VL_AJ_CREDITOS
                .fixo(zero)                                             // VL_TOT_AJ_CREDITOS
                .fixo(zero)                                             // VL_ESTORNOS_DEB
                .fixo(CentavosTextoEfd(apuracao_.saldoCredorAnterior))  // VL_SLD_CREDOR_ANT
                .fixo(CentavosTextoEfd(apuracao_.saldoApurado))         // VL_SLD_APURADO
                .fixo(zero)                                             // VL_TOT_DED
                .fixo(CentavosTextoEfd(apuracao_.recolher))             // VL_ICMS_RECOLHER
                .fixo(CentavosTextoEfd(apuracao_.credorTransportar))    // VL_SLD_CREDOR_TRANSPORTAR
                .fixo(zero));                                           // DEB_ESP
    Termina(QStringLiteral("E110"));
    // The obligation to pay what the settlement left due: the state's revenue code and the due
    // date are the clerk's, and the layout refuses the record without them.
    Inicia(QStringLiteral("E116"));
    if (apuracao_.recolher > 0) {
        if (codigoReceita.trimmed().isEmpty() || !vencimentoIcms.isValid())
            throw ErroDeEntrada(QStringLiteral("Há ICMS a recolher no período (R$ %1): informe o código de receita e o vencimento "
                                               "do ICMS e gere o arquivo de novo.")
                                    .arg(br::number(Decimal(apuracao_.recolher, 2).toDouble(), 2)));
        RegistroNfe e116(QStringLiteral("E116"));
        e116.fixo(QStringLiteral("000"))   // COD_OR: the ICMS of the own operations
            .fixo(CentavosTextoEfd(apuracao_.recolher))
            .fixo(DataEfd(vencimentoIcms))
            .texto(codigoReceita.trimmed())
            .vazio()    // NUM_PROC
            .vazio()    // IND_PROC
            .vazio()    // PROC
            .vazio();   // TXT_COMPL
        if (DesdeVersao(3))
            e116.fixo(data1_.toString(QStringLiteral("MMyyyy")));   // MES_REF
        Escreve(e116);
    }
    Termina(QStringLiteral("E116"));
    FechaBloco();
}

void CarregaTxt::GuardaApuracao()
{
    Query q(db_);
    q.setSql(QStringLiteral("update or insert into APURACAOICMS (CDLOJA, DTINICIAL, DTFINAL, SLDCREDORANT, ICMSRECOLHER, "
                            "SLDCREDORTRANSP, DTVENCIMENTO, CODRECEITA, USUARIO, DATAGERACAO) values (:CDLOJA, :DTINICIAL, "
                            ":DTFINAL, :SLDCREDORANT, :ICMSRECOLHER, :SLDCREDORTRANSP, :DTVENCIMENTO, :CODRECEITA, :USUARIO, "
                            ":DATAGERACAO) matching (CDLOJA, DTINICIAL)"));
    q.setParam(QStringLiteral("CDLOJA"), loja_);
    q.setParam(QStringLiteral("DTINICIAL"), data1_);
    q.setParam(QStringLiteral("DTFINAL"), data2_);
    q.setParam(QStringLiteral("SLDCREDORANT"), QVariant::fromValue(Decimal(apuracao_.saldoCredorAnterior, 2)));
    q.setParam(QStringLiteral("ICMSRECOLHER"), QVariant::fromValue(Decimal(apuracao_.recolher, 2)));
    q.setParam(QStringLiteral("SLDCREDORTRANSP"), QVariant::fromValue(Decimal(apuracao_.credorTransportar, 2)));
    q.setParam(QStringLiteral("DTVENCIMENTO"), vencimentoIcms.isValid() ? QVariant(vencimentoIcms) : QVariant());
    q.setParam(QStringLiteral("CODRECEITA"),
               codigoReceita.trimmed().isEmpty() ? QVariant() : QVariant(codigoReceita.trimmed().left(20)));
    q.setParam(QStringLiteral("USUARIO"), sessao::UsuarioAtual().left(10));
    q.setParam(QStringLiteral("DATAGERACAO"), QDateTime::currentDateTime());
    q.execSql();
    // A next period written before this one changed took another earlier balance: its file is
    // no longer right.
    const std::optional<ApuracaoGuardadaEfd> seguinte = ApuracaoDoPeriodoEfd(db_, loja_, data2_.addDays(1));
    if (seguinte && CentavosDecimalEfd(seguinte->saldoCredorAnterior) != apuracao_.credorTransportar)
        seguinteDesatualizado_ = seguinte;
}

QStringList FaltasDaLojaEfd(const QVariantMap& loja)
{
    struct Exigido {
        const char* coluna;
        const char* nome;
    };
    static const Exigido exigidos[] = {
        {"PERFIL", "o perfil da loja"},         {"IND_ATIV", "a atividade da loja"},
        {"CONT_NOME", "o nome do contabilista"}, {"CONT_CPF", "o CPF do contabilista"},
        {"CONT_CRC", "o CRC do contabilista"},   {"CONT_EMAIL", "o e-mail do contabilista"},
        {"CONT_CODCID", "a cidade do contabilista"},
    };
    QStringList faltas;
    for (const Exigido& e : exigidos) {
        const QString valor = TextoEfd(loja.value(QString::fromLatin1(e.coluna)));
        const bool perfil = QLatin1String(e.coluna) == QLatin1String("PERFIL");
        const bool atividade = QLatin1String(e.coluna) == QLatin1String("IND_ATIV");
        const bool cpf = QLatin1String(e.coluna) == QLatin1String("CONT_CPF");
        if (valor.isEmpty() || (perfil && !QStringList{"A", "B", "C"}.contains(valor.toUpper())) ||
            (atividade && valor != QLatin1String("0") && valor != QLatin1String("1")) || (cpf && DigitosEfd(valor).size() != 11))
            faltas << QString::fromUtf8(e.nome);
    }
    return faltas;
}

ApuracaoIcmsEfd ApuraIcmsEfd(qint64 debitos, qint64 creditos, qint64 saldoCredorAnterior)
{
    ApuracaoIcmsEfd a;
    a.debitos = debitos;
    a.creditos = creditos;
    a.saldoCredorAnterior = saldoCredorAnterior;
    const qint64 saldo = debitos - creditos - saldoCredorAnterior;
    a.saldoApurado = std::max<qint64>(saldo, 0);
    a.recolher = a.saldoApurado;
    a.credorTransportar = std::max<qint64>(-saldo, 0);
    return a;
}

namespace {

std::optional<ApuracaoGuardadaEfd> ApuracaoLidaEfd(Database& db, const QString& condicao, const QString& loja, const QDate& dia)
{
    Query q(db);
    q.setSql(QStringLiteral("select DTINICIAL, DTFINAL, SLDCREDORANT, ICMSRECOLHER, SLDCREDORTRANSP, DTVENCIMENTO, CODRECEITA "
                            "from APURACAOICMS where CDLOJA = :CDLOJA and %1 order by DTINICIAL desc, DATAGERACAO desc rows 1")
                 .arg(condicao));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("DIA"), dia);
    q.open();
    if (q.eof())
        return std::nullopt;
    ApuracaoGuardadaEfd a;
    a.inicio = q.field(0).asDate();
    a.fim = q.field(1).asDate();
    a.saldoCredorAnterior = DecimalEfd(q.field(2));
    a.recolher = DecimalEfd(q.field(3));
    a.credorTransportar = DecimalEfd(q.field(4));
    a.vencimento = q.field(5).isNull() ? QDate() : q.field(5).asDate();
    a.codigoReceita = TextoEfd(q.field(6));
    return a;
}

} // namespace

std::optional<ApuracaoGuardadaEfd> ApuracaoAnteriorEfd(Database& db, const QString& loja, const QDate& inicio)
{
    return ApuracaoLidaEfd(db, QStringLiteral("DTFINAL = :DIA"), loja, inicio.addDays(-1));
}

std::optional<ApuracaoGuardadaEfd> ApuracaoDoPeriodoEfd(Database& db, const QString& loja, const QDate& inicio)
{
    return ApuracaoLidaEfd(db, QStringLiteral("DTINICIAL = :DIA"), loja, inicio);
}

std::optional<ApuracaoGuardadaEfd> UltimaApuracaoEfd(Database& db, const QString& loja, const QDate& inicio)
{
    return ApuracaoLidaEfd(db, QStringLiteral("DTINICIAL < :DIA"), loja, inicio);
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
