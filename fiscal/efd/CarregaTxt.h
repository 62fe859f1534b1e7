#pragma once
// The writer of the EFD ICMS/IPI file (layout "007") of one store and a period of whole days:
// block 0 (the firm, its participants, units and products), block C (purchases with an NF-e key
// and their items, the fiscal printers and their Z reductions), block 1 (card sales per client) and
// block 9 (the register tally and the line counts). It only reads, through the connection's
// default transaction, every value bound as a parameter.
//
// Every line goes through one frame: "|", the register code, "|", then every field followed by
// "|"; a text of the database has its "|" and its characters below 32 written as blanks, so a
// stored name can never add fields or lines to a tax file. The line is counted in the file, in its
// block (0, 1 or 9; block C has no count of its own) and in its register.
//
// The file is written under a temporary name beside the chosen one and renamed onto it at the
// end: a generation that stops on an error leaves the chosen file as it was and no temporary file.
#include "db/Decimal.h"

#include <QDate>
#include <QHash>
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

    // Each line of the progress log, as the generation goes.
    std::function<void(const QString&)> progresso;

    // Writes the whole file onto `arquivo` (a local path), from empty lists and zero counters.
    // Throws ErroDeEntrada (a file that cannot be written) or the database's error.
    void Gera(const QString& arquivo);

    // After a generation: the register tally in the order the registers ended, and the lines.
    const std::vector<ContagemEfd>& Contagem() const { return contagem_; }
    int LinhasDoArquivo() const { return linhasArquivo_; }

private:
    struct Participante {
        QChar tipo;   // 'C' client, 'F' supplier
        int codigo = 0;
    };
    struct CartaoCliente {
        int cdclie = 0;
        Decimal credito;
        Decimal debito;
    };

    void Escreve(const nfe::RegistroNfe& registro);
    // The progress lines before a register and, at its end, the one after and its tally row.
    void Inicia(const QString& registro);
    void Termina(const QString& registro);
    void Progresso(const QString& linha);

    void Bloco0();
    void Registro0000();
    void Registro0005();
    void Registro0015();
    void Registro0100();
    void ColetaParticipantes();
    void Registro0150();
    void Registro0190();
    void ColetaProdutos();
    void Registro0200();
    void BlocoC();
    void RegistrosC100C170();
    void RegistroC400();
    void RegistroC405();
    void Bloco1();
    void ColetaCartoes();
    void Bloco9();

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

    // The in-memory lists of a generation, in the order first met.
    std::vector<Participante> participantes_;
    QSet<QString> participantesVistos_;
    QStringList produtos_;
    QSet<QString> produtosVistos_;
    std::vector<CartaoCliente> cartoes_;
    std::vector<ContagemEfd> contagem_;

    QHash<QString, int> linhasRegistro_;
    int linhasBloco0_ = 0;
    int linhasBloco1_ = 0;
    int linhasBloco9_ = 0;
    int linhasArquivo_ = 0;
};

} // namespace efd
