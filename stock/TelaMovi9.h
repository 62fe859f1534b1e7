#pragma once
// The stock browser with the period counters and the product's photo under the list.
#include "stock/TelaMovi.h"

#include <QImage>

// The picture of a product's stored photo path (a Windows path mapped to its local file), read
// only from a regular file of at most kMaxBytesFotoProduto bytes whose image is at most
// kMaxLadoFotoProduto pixels a side; a null image for anything else (no path, a missing,
// unreadable or oversized file, bytes that are no picture).
constexpr qint64 kMaxBytesFotoProduto = 16 * 1024 * 1024;
constexpr int kMaxLadoFotoProduto = 6000;
QImage LeFotoProduto(const QString& caminho);

class TFrm_DetalhesMovimento9 : public TNavegadorEstoque {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMovimento9(QWidget* parent = nullptr);
    ~TFrm_DetalhesMovimento9() override;

    QLabel* ImgFoto;                // the product's photo
    QLabel* LblSemFoto;             // "Este produto não tem foto"

    // Shows the photo of the current row's product.
    void MostraFoto();

protected:
    void ListaCarregada() override { MostraFoto(); }

private:
    QString produtoDaFoto_;
};

extern TFrm_DetalhesMovimento9* Frm_DetalhesMovimento9;

// The main window's command: the browser with photo captioned as the stock browser; modal.
void AbreDetalhesMovimento9();
