#pragma once
// The common flow of register windows: a list form (grid under the list bar TFrameBase, keys,
// row colours, "Arquivo vazio.", in-use checks, the audited deletion, the printed list) and a
// detail dialog (Salvar/Sair bar TFrame2, mode from the caption, edit colours, keys, required
// fields, duplicates, insert or update, commit, the list reopened on the saved row).
//
// A register subclasses both and says only what differs, in its constructor:
//
//     class TFrm_Bairro : public TListaCadastro {
//         TFrm_Bairro() : TListaCadastro(*DmQuiroval->Qr_Bairro) {
//             Tabela = "Bairro";  SqlLista = "Select * from Bairro order by codbai";
//             SqlOrdenada = "Select * from Bairro order by ";  TituloBarra = "Bairros ";
//             Colunas = {{"CODBAI", "Código"}, {"BAIRRO", "Bairro"}};
//             CampoChave = "CODBAI";  CampoDescricao = "BAIRRO";
//             CaptionInclusao = "Inclusão de bairros";  CaptionAlteracao = "Alteração de bairros";
//             VerificacoesUso = {{"clientes", "BaiRes = :BaiRes", "Existem clientes com este bairro. ..."}, ...};
//             TituloRelatorio = "Relatório de Bairros";
//             ColunasRelatorio = {{"BAIRRO", "Nome do Bairro"}, {"CODBAI", "Código"}};
//         }
//         TDetalheCadastro* CriaDetalhe() override { return Frm_DetalhesBai = new TFrm_DetalhesBai; }
//     };
//
// The detail dialog lists its edits with their columns (Campos), its required fields
// (Obrigatorios), and overrides Duplicidade() and, where the generic insert/update is not
// enough, Valores() or GravaRegistro().
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "core/UsuarioFez.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "platform/Report.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DataSet;
class DataSetModel;
class Query;
class QTableView;
class QMoveEvent;

// Keeps a window inside the screen when it is moved, and records a minimised window in the main
// window's FormMinimizado (then minimises the application). Every form installs one.
class TGuardaJanela : public QObject {
    Q_OBJECT
public:
    explicit TGuardaJanela(QWidget* janela);
    // The position a window of this size takes inside the screen area.
    static QPoint DentroDaTela(const QRect& janela, const QRect& tela);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* janela_;
    bool ajustando_ = false;
};

// A column of the grid or of the printed list.
struct ColunaLista {
    QString campo;
    QString titulo;
    int largura = 0;        // printed list: width in report pixels (0: up to the next column)
    // The grid's text of a stored value (a code shown through its mask); empty: the field's own.
    std::function<QString(const QVariant&)> texto = {};
    // The grid draws the column's cells in bold and in this colour (a colour the list gives a
    // row still wins); unset: the user's line font and colour.
    bool negrito = false;
    QColor cor = {};

    // Marks the column as drawn in bold and `corDaColuna` (the product lists' names: maroon).
    ColunaLista& destaca(const QColor& corDaColuna)
    {
        negrito = true;
        cor = corDaColuna;
        return *this;
    }
};

// One in-use test: the rows of a table that name the current row's key. Every parameter of the
// condition (":NAME") takes the key's value.
struct VerificacaoUso {
    QString tabela;
    QString condicao;
    QString mensagem;       // "Existem ... A exclusão não será realizada."
};

class TDetalheCadastro;

// Gives every column of a grid the width of what it shows: its designed width (larguras, 0 for
// none) or else its field's display width or length in characters at the grid's font, and never
// less than its title and the widest value of the rows fetched. When the columns together are
// wider than the grid, the ones wider than their values give way so that all stay in sight; the
// user may still drag them.
void AjustaColunasGrade(QTableView* grid, const DataSetModel& modelo, const QList<int>& larguras = {});

class TListaCadastro : public QDialog {
    Q_OBJECT
public:
    // The register's query (a data-module query in the program).
    explicit TListaCadastro(Query& lista, QWidget* parent = nullptr);
    ~TListaCadastro() override;

    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    TFrameBase* TFrameBase1;
    Query* Qr_Lista;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;   // in the band QRBand1

    // ------------------------------------------------------------ handlers
    // A list whose editor is not a TDetalheCadastro overrides the include, alter and delete
    // handlers (and the keys); the buttons, the double click and the keys reach the override.
    void FormCreate();
    void FormShow();
    virtual void Dbg_GridTitleClick(int coluna);
    // The brush of a row that is not selected (invalid: the grid's own).
    virtual QColor Dbg_GridDrawColumnCell(int linha) const;
    // The text colour of a row that is not selected (invalid: the grid's own).
    virtual QColor CorTextoLinha(int) const { return {}; }
    virtual void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    virtual void TFrameBase1TbIncluirClick();
    virtual void TFrameBase1TbAlterarClick();
    // The clerk's Alterar (button, double click, Enter): the current row is read again from the
    // database first, so that every editor opens on what is stored now, also after a save that
    // another workstation's change refused, and never on the list's older copy.
    void AlteraLinhaRelida();
    // True while Alterar acts on the rows the clerk marked rather than on the current one (the title
    // lists' multiple settlement): those rows are read under their locks by the action itself, and a
    // reread would drop the marks and the rows another workstation settled meanwhile.
    virtual bool AlteraOsMarcados() const { return false; }
    virtual void TFrameBase1TbExcluirClick();
    virtual void TFrameBase1TbListarClick();
    void TFrameBase1TbFecharClick();
    void FormClose();

    // The current row's key values (CampoChave's fields) and description.
    QVariantList ChaveAtual() const;
    QString DescricaoAtual() const;
    // The text the grid shows in that cell.
    QString TextoCelula(int linha, int coluna) const;
    // The grid's column `coluna` as the list declares it (null past the declared ones).
    const ColunaLista* ColunaDaGrade(int coluna) const
    {
        return coluna >= 0 && coluna < Colunas.size() ? &Colunas[coluna] : nullptr;
    }

protected:
    // ------------------------------------------------------------ what a register states
    QString Tabela;                  // FROM part of the column search, and the deleted table
    QString SqlLista;                // the full select in its default order
    QString SqlOrdenada;             // the select up to " order by " (the title click adds the field)
    // Values of the :NAME parameters those texts (and the search's condition) hold, bound whenever the
    // list's text is set, so that no value is ever written into the SQL.
    QVariantMap ParametrosLista;
    QString TituloBarra;             // the bar's Label1
    QList<ColunaLista> Colunas;      // grid columns
    QString CampoChave;              // key fields, separated by ';'
    QString CampoDescricao;          // named in the deletion question
    QString CaptionInclusao;         // "Inclusão de ..."
    QString CaptionAlteracao;        // "Alteração de ..."
    QList<VerificacaoUso> VerificacoesUso;
    QString TituloRelatorio;
    QList<ColunaLista> ColunasRelatorio;
    // Search text limit of the column search, by column title (0: the window's own).
    QMap<QString, int> LimitePesquisa;
    // F2 in the grid opens the shared help window with this text before its instructions ("\r"
    // breaks a line); empty: F2 does nothing.
    QString TextoAjuda;
    int GridTop = 58;
    int GridAltura = 525;
    // A title click paints the titles navy and the clicked one red, bold and italic.
    bool DestacaTitulos = true;

    // ------------------------------------------------------------ what a register may override
    // Creates the detail dialog (into the register's global variable).
    virtual TDetalheCadastro* CriaDetalhe() = 0;
    // Copies the current row into the dialog's edits (default: every field of its Campos).
    virtual void PreencheDetalhe(TDetalheCadastro& detalhe);
    // The column search's condition ("" or a clause starting with "where", its parameters bound
    // on the list's query) and select list ("": every column). Default: the whole table.
    virtual QString CondicaoDaPesquisa() const { return {}; }
    // What the condition names that the list's own text does not (ParametrosLista are bound anyway).
    virtual QVariantMap ParametrosDaPesquisa() const { return {}; }
    virtual QString CamposDaPesquisa() const { return {}; }
    // Before the question: false (after the message) when the row may not be deleted. The default
    // tells RecusaExclusao's refusal; a register adds what only the clerk's side decides (a right,
    // a beep).
    virtual bool PodeExcluir();
    // Why the current row may not be deleted, read in `transacao`: the message of the first in-use
    // test that finds a row (default: VerificacoesUso), or empty. Read before the question and again
    // after the answer, under the row's lock, in the deletion's own transaction.
    virtual QString RecusaExclusao(Transaction& transacao);
    // Locks the current row until the commit, before the in-use tests are read again; false when
    // another workstation deleted it meanwhile. Default: Tabela's row by CampoChave; a list over a
    // join (Tabela no plain name) locks nothing here.
    virtual bool TravaLinhaExcluida(Transaction& transacao);
    // The audit row of a deletion of the current row; empty: none.
    virtual RegistroAuditoria AuditoriaExclusao() { return {}; }
    // Deletes the current row by its key (the audit row, when there is one, is already written).
    virtual void ExcluiRegistro(Transaction& transacao);
    // Lays out QuickRep1 (default: company, title, date, time and page in the header, one
    // line per row with ColunasRelatorio, and the row count in the summary).
    virtual void MontaRelatorio();
    // The page header of the printed list: the store, page, date, time, the title and the column
    // heads between two rules; the heads' line is left to the caller. Returns the band.
    report::Band& CabecalhoRelatorio();
    // The summary of the printed list: "Quantidade de Registros :" and the row count.
    report::Band& SumarioRelatorio();
    // The column a title click orders and searches by (default: the grid column's field); a
    // list over a join qualifies it ("MERCAD.STATUS").
    virtual QString ColunaPesquisa(int coluna) const;
    // Before the column search opens: the main window's search strings and the list reopened in
    // the column's order (default: Tabela, no condition or fields, SqlOrdenada + the column).
    virtual void PreparaPesquisa(const QString& campo);
    // The deletion's question: "Deseja Excluir ", the trimmed description, " ?".
    virtual QString PerguntaExclusao();

    // Marks the clicked title (red, bold, italic; the others navy and plain).
    void MarcaTitulo(int coluna);
    // True (after "Arquivo vazio.") when the list has no row.
    bool ListaVazia();
    // Reopens the list query with its current text.
    void ReabreLista();
    // Reopens the list on the current row as stored now; false (after telling so) when another
    // workstation deleted it.
    bool ReleLinhaAtual();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int resultado) override;    // Esc outside the grid and accept/reject close too
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Binds ParametrosLista to the list's query, after a window sets its text itself.
    void VinculaParametrosLista();

private:
    void MontaGrid();
    bool mostrada_ = false;
    bool listaLida_ = false;      // the list's query was opened (or tried) by the window
    bool relatorioMontado_ = false;
    bool fechada_ = false;
};

// One edit of a detail dialog and its column.
struct CampoDetalhe {
    enum Opcao { Nenhuma = 0, SemAcentos = 1, Maiusculas = 2, NuloSeVazio = 4 };
    QWidget* edit;
    QString coluna;
    int opcoes = Nenhuma;
};

struct CampoObrigatorio {
    QWidget* edit;
    QString mensagem;       // "O campo ... não pode ser deixado em branco."
};

class TDetalheCadastro : public QDialog {
    Q_OBJECT
public:
    explicit TDetalheCadastro(QWidget* parent = nullptr);
    ~TDetalheCadastro() override;

    TFrame2* TFrame21;
    // The list the dialog reopens after a save, and the key of the row being altered.
    QPointer<Query> QueryLista;
    QVariantList ChaveAlterada;
    // The altered row's columns as the list read them: the update writes only over a row that
    // still holds them (a row changed at another workstation meanwhile is not overwritten).
    QVariantMap ValoresLidos;

    // Which test of a save comes first: the required fields (the common order) or, where the
    // register's own rules say so, the duplicate.
    enum class OrdemVerificacao { ObrigatoriosPrimeiro, DuplicidadePrimeiro };

    // The mode, from the first five letters of the caption.
    bool Inclusao() const;
    bool Alteracao() const;

    // ------------------------------------------------------------ handlers
    void FormActivate();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

    // The text of an edit (line edits, currency edits, combo boxes, text boxes).
    static QString Texto(const QWidget* edit);
    static void DefineTexto(QWidget* edit, const QVariant& valor);

protected:
    friend class TListaCadastro;
    // ------------------------------------------------------------ what a register states
    QString Tabela;
    QString CampoChave;              // key fields, separated by ';'
    bool ChaveDoBanco = true;        // the insert leaves the key to the table's trigger
    QWidget* Edt_Chave = nullptr;    // the typed key's edit (disabled when altering)
    // Leaving the typed key's edit when including: an existing key gives a beep, this message
    // ("Banco já Cadastrado") and the focus back to the edit. Empty: no test.
    QString MensagemChaveExistente;
    QList<CampoDetalhe> Campos;      // in tab order
    QList<CampoObrigatorio> Obrigatorios;
    OrdemVerificacao Ordem = OrdemVerificacao::ObrigatoriosPrimeiro;
    QString MensagemFalhaGravacao;   // an insert or update the key refuses ("O bairro digitado já existe.")
    QString CampoLocaliza;           // the list is placed on this column's typed text after a save
    QString PerguntaSair = QStringLiteral("Deseja sair ?");   // empty: "Sair" closes at once
    bool SetaAcimaVolta = false;     // Up moves to the previous field
    bool PageDownSalva = true;
    bool EscSai = true;
    // The refusals of the checks (an existing key, an empty or duplicate field) are plain
    // information boxes rather than "Aviso ao usuário" boxes.
    bool AvisosSimples = false;

    // ------------------------------------------------------------ what a register may override
    // The message of a duplicate, or empty.
    virtual QString Duplicidade() { return {}; }
    // The values written, by column (default: Campos with their options).
    virtual QVariantMap Valores();
    // The insert or the update (default: generic over Valores, every value a parameter). An
    // update that finds the row deleted or changed elsewhere throws ErroDeEntrada.
    virtual void GravaRegistro(Transaction& transacao);
    // After the save: places the reopened list on the saved row.
    virtual void PosicionaLista(Query& lista);

    // The test of MensagemChaveExistente (run when the key's edit is left).
    void VerificaChaveDigitada();
    // Rows of a table that match a fixed condition whose parameters are given (TotalRegistros).
    static bool Existe(const QString& tabela, const QString& condicao, const QVariantMap& parametros);
    // After an update that changed no row: the message saying whether the row was deleted or
    // changed at another workstation.
    QString MensagemRegistroDesatualizado(Transaction& transacao) const;
    // The altered row as read (Tabela, the key in ChaveAlterada, ValoresLidos): a dialog that
    // writes its own statements calls RegistroAlterado().Confere(transacao, statement) before
    // its first write, as the common save does.
    RegistroLido RegistroAlterado() const;
    // ValoresLidos from every data field of the current record (a dialog filled from its own query).
    void GuardaLinhaLida(const DataSet& linha);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool CamposObrigatoriosPreenchidos();
    bool SemDuplicidade();
    void AvisaRecusa(const QString& texto);
    // After a save whose commit the wire may have lost: whether it was done, at the next save.
    // True when it was, and nothing is left to write (an inclusion found in the table); an
    // alteration found done goes on as a save over the row as it now stands.
    bool GravacaoIncertaFeita(Transaction& transacao);
    bool ativada_ = false;
    bool saindo_ = false;
    // The row the last save wrote, kept while its commit is in doubt.
    std::optional<LinhaCadastro> linhaGravada_;
    bool gravacaoIncerta_ = false;
};
