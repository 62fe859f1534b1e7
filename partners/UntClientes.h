#pragma once
// The client list: every column of CLIENTES in a read-only grid over DmQuiroval->Qr_Clientes,
// the situation filter, the column search, and the bar that includes and alters through the
// client editor, deletes (when no sales order, sale or receivable names the client, with an
// audit row) and prints the client reports. A user tied to a representative sees only that
// representative's clients.
#include "core/ListaCadastro.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class QPushButton;
class TRadioGroup;
class TFrm_DetalhesClientes;

class TFrm_clientes : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_clientes(QWidget* parent = nullptr);
    ~TFrm_clientes() override;

    TRadioGroup* RgSituacao;    // "Ativos", "Inativos", "Todos"
    QPushButton* Panel1;         // "          Txt": the client list report
    QWidget* DBNavigator1;       // first, prior, next, last over the list

    // The client reports, opened with the label of their report frame. Until a report is
    // registered its panel stays disabled.
    static std::function<void(const QString& rotulo)> AbreFichaClientes;
    static std::function<void(const QString& rotulo)> AbreListaClientes;

    void RgSituacaoClick();
    void Db_gridTitleClick(int coluna);
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbListarClickClientes();
    void Panel1Click();
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // The text colour of a row: red for an inactive client, black for an active one (invalid:
    // the grid's own).
    QColor CorTextoLinha(int linha) const;
    // What a cell of the column shows for `codigo`: the city's or the district's name in the
    // columns of their codes (residence, billing, delivery), a null text elsewhere.
    QString NomeNaColuna(int coluna, const QString& codigo) const;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    RegistroAuditoria AuditoriaExclusao() override;
    QString PerguntaExclusao() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_DetalhesClientes* NovoEditor(const QString& caption);
    void AtualizaImpressao();
    bool carregada_ = false;
    // The names of the cities and districts by code, read once while the list is open.
    mutable QHash<QString, QString> cidades_, bairros_;
    mutable bool nomesLidos_ = false;
    // Codes (after their column's name) no register row had when the names were read again.
    mutable QSet<QString> semNome_;
    // Widens the city and district columns to the names their cells show.
    void LargurasDosNomes();

protected:
    // The search keeps the list's status filter and the representative rule.
    QString CondicaoDaPesquisa() const override { return condicaoPesquisa_; }
    // The columns of the city and district codes are ordered and searched by the names their cells
    // show, through the registers joined to the list; the list keeps the clients' own columns.
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    QString CamposDaPesquisa() const override { return QStringLiteral("Clientes.*"); }

private:
    QString condicaoPesquisa_;
};

extern TFrm_clientes* Frm_clientes;

// The menu entry "Clientes" (and its desktop button).
void RegistraJanelasClientes();
