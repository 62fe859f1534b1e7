#pragma once
// The print layouts of the pre-printed fiscal note, one per printer model (CONFIGURANOTAFISCAL):
// the layout editor, whose position edits come from one table of the printed fields, and the
// printer-model list, its only opener, which can start a new model from a copy of another.
#include "core/ListaCadastro.h"

#include <QMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// One printed field of the layout: its pair of columns (prefix + "ESQ" / "ALT"), the editor's
// caption, the names of its two edits, the editor's page and the edits' length (0: no limit).
struct PosicaoLayoutNota {
    const char* prefixo;
    const char* legenda;
    const char* editEsquerda;
    const char* editAltura;
    int pagina;
    int limite;
};
// The 65 pairs the editor shows (the transport plate's pair has no edit).
const QList<PosicaoLayoutNota>& PosicoesLayoutNota();

// The installed family that prints like a layout's font name (Arial, Tahoma, Courier have
// metric-compatible stand-ins); any other name is itself.
QString FonteInstaladaNota(const QString& nome);

class TFrm_DetalhesConfiguraImpressora : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesConfiguraImpressora(QWidget* parent = nullptr);
    ~TFrm_DetalhesConfiguraImpressora() override;

    QLineEdit* Edt_ModImpressora;
    QLabel* LblModelo;
    QTabWidget* PageControl1;
    QLineEdit* Edt_tamBandaAcima;
    QLineEdit* Edt_tamBandaProdutos;
    QLineEdit* Edt_tamBandaAbaixo;
    // The font of each part: the button and its name and size labels (what the save writes).
    QPushButton* Button1;
    QLabel* LBlFonteAcima;
    QLabel* LblTamFonteAcima;
    QPushButton* Button4;
    QLabel* LblFonteProd;
    QLabel* LblTamFonteProd;
    QPushButton* Button2;
    QLabel* LblFonteBaixo;
    QLabel* LblTamfonteBaixo;

    // The edit of a position column ("XSAIDAESQ"), or null.
    QLineEdit* EditPosicao(const QString& coluna) const;
    // The font columns and their labels, in the order name, size of each part.
    QList<QPair<QString, QLabel*>> RotulosFonte() const;

    void FormShow();
    // The "Fonte" button of one part: the font dialog preset with that part's font.
    void EscolheFonte(QLabel* nome, QLabel* tamanho);

protected:
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;

private:
    QMap<QString, QLineEdit*> posicoes_;
    QMap<QWidget*, QString> legendas_;
};

class TFrm_ConsultaConfiguraImpressora : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaConfiguraImpressora(QWidget* parent = nullptr);
    ~TFrm_ConsultaConfiguraImpressora() override;

    void TFrameBase1TbIncluirClick() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    // Refused while a store's parameters print with the model.
    QString RecusaExclusao(Transaction& transacao) override;
    QString PerguntaExclusao() override;
    void MontaRelatorio() override;
};

extern TFrm_DetalhesConfiguraImpressora* Frm_DetalhesConfiguraImpressora;
extern TFrm_ConsultaConfiguraImpressora* Frm_ConsultaConfiguraImpressora;

void AbreConfiguraImpressora();
