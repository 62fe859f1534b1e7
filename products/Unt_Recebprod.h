#pragma once
// The product exchange file's import: each record of the file becomes a new, inactive sale product
// with its per-store row in the current store, its tax row and an audit row, in one transaction of
// its own; a record that cannot be read or written is listed and the others go on.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class TFrame1;

// The fields the import takes from a record, trimmed.
struct RegistroRecebido {
    QString descrmerc, cdund, cdmrcfrn, cor;
    double prunit = 0, prbase = 0;
    QString tiposubst, origmerc, tribipi, classipi, especiecofins, tipopis, ncm, icmsmod;
};

// One record that was not imported: its line (counted from 1) and why.
struct FalhaRecebimento {
    int linha = 0;
    QString motivo;
};

struct ResultadoRecebimento {
    QStringList codigos;            // the products created, in the file's order
    QList<FalhaRecebimento> falhas;
};

// Reads one record; nothing (and the reason in `motivo`) for a record of the wrong length or with
// a price that is not a number.
std::optional<RegistroRecebido> LeRegistroRecebido(const QString& linha, QString* motivo);

// Imports the lines of the file; `progresso` hears each line's number (from 0) and the last one.
ResultadoRecebimento RecebeProdutos(Database& db, const QStringList& linhas, const QString& loja,
                                    const QString& usuario,
                                    const std::function<void(int, int)>& progresso = {});

class TFrm_Recebprod : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Recebprod(QWidget* parent = nullptr);
    ~TFrm_Recebprod() override;

    TFrame1* TFrame11;

    void TFrame11TbListarClick();
    void TFrame11TbFecharClick();
    // "C:\TOLVAR\TODASEMPRESAS\RECEP\" and the name kept in CONFIG.TEXTO, cut to 60 characters.
    static QString ArquivoRecebimento();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool mostrada_ = false;
};

extern TFrm_Recebprod* Frm_Recebprod;

// The menu's and the product list's opening: the caption with the store box's text, shown modally.
void AbreRecebprod();
