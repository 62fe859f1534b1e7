#pragma once
// The writer of the EFD ICMS/IPI file of one store and a period of whole days, in the layout
// version of the period (0000's COD_VER from the period's first day, every record with that
// version's fields): block 0 (the firm, its participants, units and products), the blocks the
// layout asks for in every file (B from 2019, D, G from 2011, H, K from 2016) opened and closed
// without data, block C (purchases with an NF-e key, their items and analytic records, the fiscal
// printers and their Z reductions), block E (the period's ICMS settlement from block C), block 1
// (card sales) and block 9 (one 9900 per record type in the file, and the line counts). It only reads, through the connection's default transaction, every value bound as
// a parameter.
//
// Every line goes through one frame: "|", the register code, "|", then every field followed by
// "|"; a text of the database has its "|" and its characters below 32 written as blanks, so a
// stored name can never add fields or lines to a tax file. A block is gathered whole before it is
// written, so that its opening record tells whether it holds data and its closing record counts
// its lines; every reference of the file (participant, unit, item) is declared in block 0.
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
#include <vector>

class Database;
class QSaveFile;

namespace nfe {
class RegistroNfe;
}

namespace efd {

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
    // The layout version the file was written in.
    const QString& Versao() const { return versao_; }
    int LinhasDoArquivo() const { return linhasArquivo_; }

private:
    struct Participante {
        QChar tipo;   // 'C' client, 'F' supplier
        int codigo = 0;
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
    void ColetaParticipantes();
    void Registro0150();
    void Registro0190();
    void ColetaProdutos();
    void ColetaUnidades();
    void Registro0200();
    void BlocoC();
    void RegistrosC100C170();
    void RegistroC400();
    void RegistroC405();
    void BlocoE();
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
    // The ICMS of block C's analytic records, in cents: entries (credits) and exits (debits).
    qint64 creditosIcms_ = 0;
    qint64 debitosIcms_ = 0;

    std::vector<nfe::RegistroNfe> linhas_;   // the file, as its blocks close
    std::vector<nfe::RegistroNfe> bloco_;    // the block being gathered, without its opening and closing
    QChar blocoAtual_;
    int linhasArquivo_ = 0;
};

} // namespace efd
