#pragma once
// The stock browser with the period counters and the product's photo under the list.
#include "stock/TelaMovi.h"

#include <QImage>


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
