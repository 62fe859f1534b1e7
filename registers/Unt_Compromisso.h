#pragma once
// The commitment agenda: the representatives' appointments by status, by date range and type.
// A user tied to a representative sees only that representative's commitments, in every view.
#include "core/ListaCadastro.h"

class DataSource;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrm_Compromisso : public TListaCadastro {
public:
    explicit TFrm_Compromisso(QWidget* parent = nullptr);
    ~TFrm_Compromisso() override;

    // The list's own query (commitments joined to their representative and type).
    Query* Qr_Compromisso;
    DataSource* Ds_Compromisso;

    QGroupBox* RgSituacao;      // "Pendentes", "Cumpridos", "Cancelados", "Todos"
    QGroupBox* GroupBox1;       // the date range and type search
    QDateEdit* Data1;
    QDateEdit* Data2;
    QLineEdit* Edt_CdTp;
    QToolButton* btn1;
    QLabel* LblTp;
    QPushButton* BtnPesquisa2;
    QWidget* DBNavigator1;

    int RgSituacaoIndice() const;
    void DefineRgSituacao(int indice);

    // ------------------------------------------------------------ handlers
    void RgSituacaoClick();
    void BtnPesquisa2Click();
    // False (after the message, the focus back in the box) when the typed type does not exist.
    bool Edt_CdTpExit();
    void btn1Click();
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void TFrameBase1TbIncluirClick() override;

    // The status word of a choice of RgSituacao; empty for "Todos".
    static QString Situacao(int indice);
    // The representative of the logged-in user (USUARIO.CDCOM), empty when none.
    static QString RepresentanteDoUsuario();

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
    void ExcluiRegistro(Transaction& transacao) override;
    void showEvent(QShowEvent* event) override;
    // The column search searches within the status and the user's representative.
    QString CondicaoDaPesquisa() const override { return condicao_; }
    QString CamposDaPesquisa() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The joins with the status and representative conditions of the current choice and user,
    // and their parameters on the list's query.
    QString CondicaoSituacao();
    void Abre(const QString& condicao, const QString& ordem);
    QString condicao_;
    bool mostrado_ = false;
};

extern TFrm_Compromisso* Frm_Compromisso;
