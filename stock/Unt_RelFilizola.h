#pragma once
// The export of the products sold by weight to the shop scale's three files in "c:\filizola\":
// the active products marked as scale products, their scale code from characters 2 to 7 of the
// product code, all in the sector "FRIOS" and the unit "KG", written by the one scale-file writer.
#include "products/ArquivosBalanca.h"

#include <QDialog>

class QPlainTextEdit;
class TFrame1;
class Database;

// The scale items of the export, in product-code order.
QList<ItemBalanca> ItensBalancaFilizola(Database& banco);

class TFrm_RelFilizola : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelFilizola(QWidget* parent = nullptr);
    ~TFrm_RelFilizola() override;

    TFrame1* TFrame11;
    QPlainTextEdit* memoCad;
    QPlainTextEdit* memoSetor;
    QPlainTextEdit* memoReceita;

    void TFrame11TbListarClick();
};

inline constexpr char kPastaBalancaFilizola[] = "c:\\filizola\\";

// Registers the window on its menu entry.
void RegistraExportacaoFilizola();
