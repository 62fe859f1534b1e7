#pragma once
// The writer of the EFD ICMS/IPI file of one store and a period of whole days, in the layout
// version of the period (0000's COD_VER from the period's first day, every record with that
// version's fields): block 0 (the firm, its participants, units and products), the blocks the
// layout asks for in every file (B from 2019, D, G from 2011, H, K from 2016) opened and closed
// without data, block C (purchases with an NF-e key, by their entry date, with their items and
// analytic records; the store's own notes of every kind with their analytic records, as their
// export kept them or, for a sale exported before, as its authorised XML has them; the fiscal
// printers and their Z reductions), block E (the period's ICMS
// settlement from block C and the credit the period before carried over, and the obligation to pay
// what is due), block 1 (card sales) and block 9 (one 9900 per record type in the file, and the
// line counts). It reads through the connection's default transaction, every value bound as a
// parameter, and writes one row there: the period's settlement (APURACAOICMS), whose credit to
// carry over the next period's file takes as its earlier balance; the caller commits it.
//
// Every line goes through one frame: "|", the register code, "|", then every field followed by
// "|"; a text of the database has its "|" and its characters below 32 written as blanks, so a
// stored name can never add fields or lines to a tax file. A block is gathered whole before it is
// written, so that its opening record tells whether it holds data and its closing record counts
// its lines; every reference of the file (participant, unit, item) is declared in block 0, and
// block 0 declares no participant or item that no record of the file names.
//
// The file is written under a temporary name beside the chosen one and renamed onto it at the
// end: a generation that stops on an error leaves the chosen file as it was and no temporary file.
#include "db/Decimal.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QSaveFile;

namespace nfe {
class RegistroNfe;
struct FichaEfdNfe;
}

namespace efd {

struct AnaliticoEfd;

// The ICMS settlement of a period (E110), in cents: the debits of the exits and the credits of the
// entries, the credit carried from the period before, the balance, the ICMS to pay and the credit
// to carry over to the next period.
struct ApuracaoIcmsEfd {
    qint64 debitos = 0;
    qint64 creditos = 0;
    qint64 saldoCredorAnterior = 0;
    qint64 saldoApurado = 0;
    qint64 recolher = 0;
    qint64 credorTransportar = 0;
};
// The settlement of the figures: the debits less the credits and the earlier credit; what is left
// is to be paid, a shortfall is the credit carried over.
ApuracaoIcmsEfd ApuraIcmsEfd(qint64 debitos, qint64 creditos, qint64 saldoCredorAnterior);

// A settlement kept when the file of its period was written.
struct ApuracaoGuardadaEfd {
    QDate inicio, fim;
    Decimal saldoCredorAnterior, recolher, credorTransportar;
    QDate vencimento;
    QString codigoReceita;
};
// The store's settlement of the period that ends the day before `inicio` (whose credit to carry
// over is the earlier balance of the period that begins on `inicio`); nullopt when no file of such
// a period was written.
std::optional<ApuracaoGuardadaEfd> ApuracaoAnteriorEfd(Database& db, const QString& loja, const QDate& inicio);
// The settlement kept for the period that begins on `inicio`; nullopt when none.
std::optional<ApuracaoGuardadaEfd> ApuracaoDoPeriodoEfd(Database& db, const QString& loja, const QDate& inicio);
// The store's latest settlement of a period that began before `inicio`; nullopt when none.
std::optional<ApuracaoGuardadaEfd> UltimaApuracaoEfd(Database& db, const QString& loja, const QDate& inicio);

// What the file needs of the store's register and the register lacks (0000's profile and activity,
// the accountant's name, CPF, CRC, e-mail and city in 0100), each named as the clerk knows it ("o
// perfil da loja"); empty when nothing is missing. `loja` is the store's LOJA row.
QStringList FaltasDaLojaEfd(const QVariantMap& loja);

// A row of the register tally: a register code and the lines written for it.
struct ContagemEfd {
    QString registro;
    int linhas = 0;
    bool operator==(const ContagemEfd& o) const { return registro == o.registro && linhas == o.linhas; }
};

class CarregaTxt {
public:
    CarregaTxt(Database& db, const QString& loja, const QDate& data1, const QDate& data2);
    ~CarregaTxt();

    // A file that replaces one already delivered for the period (0000's COD_FIN "1"); an original
    // ("0") otherwise.
    bool substituto = false;

    // The credit carried from the period before, when no file of the period that ends the day
    // before the first was written (the first period the system writes): the clerk types the
    // balance of the last file delivered. A kept settlement of that period always stands over it.
    Decimal saldoCredorInformado{0, 2};
    // The due date and the state's revenue code of the ICMS to pay (E116), needed when some is due.
    QDate vencimentoIcms;
    QString codigoReceita;

    // Each line of the progress log, as the generation goes.
    std::function<void(const QString&)> progresso;

    // Writes the whole file onto `arquivo` (a local path), from empty lists and zero counters.
    // Throws ErroDeEntrada (a file that cannot be written) or the database's error.
    void Gera(const QString& arquivo);

    // After a generation: the 9900 rows (every record type of the file, block 9's own included, in
    // the order each first appears) and the lines.
    const std::vector<ContagemEfd>& Contagem() const { return contagem_; }
    // After a generation: the purchases of the period left out of block C for want of an access
    // key, each as "nota N de F - RAZAO (dd/mm/aaaa)", in the order of block C.
    const QStringList& ComprasSemChave() const { return comprasSemChave_; }
    // After a generation: the store's own notes of the period exported without their key recorded,
    // left out of block C, each as "venda 12 (NF-e 5 de dd/mm/aaaa)".
    const QStringList& NotasSemChave() const { return notasSemChave_; }
    // After a generation: the period's settlement, and whether its earlier balance came from the
    // kept settlement of the period before (else from `saldoCredorInformado`).
    const ApuracaoIcmsEfd& Apuracao() const { return apuracao_; }
    bool SaldoDoPeriodoAnterior() const { return saldoDoAnterior_; }
    // After a generation: the next period's file, already written, took another earlier balance
    // than this period now carries over; it must be written again. nullopt when not.
    const std::optional<ApuracaoGuardadaEfd>& SeguinteDesatualizado() const { return seguinteDesatualizado_; }
    // The layout version the file was written in.
    const QString& Versao() const { return versao_; }
    int LinhasDoArquivo() const { return linhasArquivo_; }

private:
    struct Participante {
        QChar tipo;   // 'C' client, 'F' supplier, 'L' a store of the group
        QString codigo;
    };
    // The card operations of the period settled by one administrator (a registered supplier).
    struct CartaoAdministradora {
        int cdfrn = 0;
        Decimal credito;
        Decimal debito;
    };

    // The line joins the block being gathered; the block is written when it closes, its opening
    // record telling whether it holds data ("0") or not ("1") and its closing one its lines.
    void Escreve(const nfe::RegistroNfe& registro);
    void AbreBloco(QChar bloco);
    void FechaBloco();
    void BlocoSemDados(QChar bloco);
    // The progress lines before a register and, at its end, the one after and its tally row.
    void Inicia(const QString& registro);
    void Termina(const QString& registro);
    void Progresso(const QString& linha);

    void Bloco0();
    void Registro0000();
    void Registro0005();
    void Registro0100();
    // Block C's notes (C100, C170, C190) are read before block 0, which declares what they name.
    void ColetaNotas();
    // The store's own notes of the period (C100 and C190, no C170).
    void NotasProprias();
    // The sales exported before their notes' figures were kept.
    void VendasSemFicha();
    // An own note with its figures: its C100 and C190 lines, their ICMS into the settlement;
    // `participante` its kind's letter and code (empty: none).
    void EntraNotaPropria(const nfe::FichaEfdNfe& ficha, const QString& participante, const QString& chave);
    // A cancelled own note: its situation and key only.
    void EntraNotaCancelada(const QString& operacao, const QString& chave);
    // An own note exported without its key: named in the log and after the generation.
    void EntraSemChave(const QString& nota);
    // A note's C190 lines, and their ICMS into the settlement.
    void EntraAnaliticos(const std::vector<AnaliticoEfd>& analiticos);
    QString PagamentoDaCompra(const QVariant& cdfrn, const QVariant& ndocum, const QDate& entrada, const QString& tipo);
    void ColetaParticipantes();
    void Registro0150();
    void Registro0190();
    // A participant or an item a record of the file names: declared once, in the order first met.
    void EntraParticipante(QChar tipo, int codigo);
    void EntraParticipante(QChar tipo, const QString& codigo);
    void EntraProduto(const QString& codigo);
    void ColetaUnidades();
    void Registro0200();
    void BlocoC();
    void RegistrosC100C170();
    void RegistroC400();
    void RegistroC405();
    void BlocoE();
    void GuardaApuracao();
    void Bloco1();
    void ColetaCartoes();
    void Bloco9();
    // The file is written in layout `minimo` or a later one.
    bool DesdeVersao(int minimo) const { return versaoNumero_ >= minimo; }

    // The city's IBGE code and the district's name of a key.
    QString CodigoCidade(const QVariant& codcid);
    QString NomeBairro(const QVariant& codbai);

    Database& db_;
    QString loja_;
    QDate data1_;
    QDate data2_;
    std::unique_ptr<QSaveFile> arquivo_;
    QString nomeArquivo_;
    QVariantMap lojaLida_;
    QString versao_;
    int versaoNumero_ = 0;

    // The in-memory lists of a generation, in the order first met.
    std::vector<Participante> participantes_;
    QSet<QString> participantesVistos_;
    QStringList produtos_;
    QSet<QString> produtosVistos_;
    QStringList unidades_;
    std::vector<CartaoAdministradora> cartoes_;
    std::vector<ContagemEfd> contagem_;
    QStringList comprasSemChave_;
    QStringList notasSemChave_;
    // The ICMS of block C's analytic records, in cents: entries (credits) and exits (debits).
    qint64 creditosIcms_ = 0;
    qint64 debitosIcms_ = 0;
    ApuracaoIcmsEfd apuracao_;
    bool saldoDoAnterior_ = false;
    std::optional<ApuracaoGuardadaEfd> seguinteDesatualizado_;
    std::vector<nfe::RegistroNfe> notas_;    // block C's notes, their items and analytic records

    std::vector<nfe::RegistroNfe> linhas_;   // the file, as its blocks close
    std::vector<nfe::RegistroNfe> bloco_;    // the block being gathered, without its opening and closing
    QChar blocoAtual_;
    int linhasArquivo_ = 0;
};

} // namespace efd
