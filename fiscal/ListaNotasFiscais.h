#pragma once
// The lists of paper fiscal notes: the sale notes (TFrm_NotasFiscais) and the other outgoing notes
// (TFrm_NotasFiscaisOut), one base for both. Each shows the current store's notes of one status,
// deletes pending notes with what their save linked to them, and issues a note: strictly in
// ascending number order, a preview on the pre-printed form the parameters choose, the paper
// question, then in one transaction the status and, for a sale's note, its links and the sale's
// finance (posted once per sale, by the first issue that posts it).
#include "core/ListaCadastro.h"
#include "fiscal/ImpressaoNotaFiscal.h"

#include <QPoint>

class QLabel;
class QPrinter;
class QPushButton;
class TFrm_CabNotas;
class TRadioGroup;

// The store parameters the issue reads.
struct ParametrosEmissaoNota {
    QString tipoNota;           // "1": typed numbers, notes not issued through the list
    QString tipoNotaCfop;       // "C": the CFOP form
    QString gerarFinanceiro;    // "N": the issue posts the sale's finance
};
ParametrosEmissaoNota LeParametrosEmissaoNota(Transaction& transacao, const QString& loja);

// The writes once the paper is confirmed, in the caller's transaction (all or nothing):
// the CFOP form's totals, the status "E" and, for a sale's note, the sale's finance when the
// parameters leave it to the note and no earlier issue posted it, and the links of the sale, its
// receivables and its stock exits to the note number.
void GravaEmissaoNota(Transaction& transacao, const NotaImpressa& nota, const ParametrosEmissaoNota& parametros,
                      const TotaisNotaCfop& totais);
// Why the issue would post an instalment to no account ("" when it may go on).
QString ParcelaSemContaNota(Transaction& transacao, const NotaImpressa& nota, const ParametrosEmissaoNota& parametros);

// One text of the direct header print, at a printer-pixel position.
struct TextoDireto {
    QPoint posicao;
    QString texto;
};

class TListaNotasFiscais : public TListaCadastro {
    Q_OBJECT
public:
    TListaNotasFiscais(FamiliaNota familia, QWidget* parent);
    ~TListaNotasFiscais() override;

    TRadioGroup* RgSituacao;       // "Pendentes", "Emitidas", "Canceladas"
    QLabel* LBlNota1;               // "Nota Atual"
    QLabel* LblNota2;               // "Última nota do Bloco"
    QPushButton* Image7;            // hidden: the issue on the second form
    // The run's counters, handed to the print form.
    ContadoresImpressaoNota Contadores;

    void RgSituacaoClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    void Image7Click();
    // F2: the help window with the notes' instructions.
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // The note on the current row (nf 0 on an empty list).
    NotaImpressa NotaAtual() const;
    void MostraNumeros();
    // The include and alter commands, shown either way, open or closed.
    void AbreEditores(bool abre);

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString CondicaoDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void showEvent(QShowEvent* event) override;

private:
    TFrm_CabNotas* CriaEditor();
    void Emite(bool segundoFormulario);
    QString Status() const;
    FamiliaNota familia_;
    TabelasNota tabelas_;
    bool iniciada_ = false;
};

class TFrm_NotasFiscais : public TListaNotasFiscais {
    Q_OBJECT
public:
    explicit TFrm_NotasFiscais(QWidget* parent = nullptr);
    ~TFrm_NotasFiscais() override;
};

class TFrm_NotasFiscaisOut : public TListaNotasFiscais {
    Q_OBJECT
public:
    explicit TFrm_NotasFiscaisOut(QWidget* parent = nullptr);
    ~TFrm_NotasFiscaisOut() override;

    // The running line of the direct header print; each print starts it at 0.
    int LinhaImpressao = 0;
    // The current note's header block, in printer pixels.
    QList<TextoDireto> CabecalhoDireto();
    // Prints that block straight onto the printer's page, font size 7.
    void ImprimeDireto(QPrinter& impressora);
};

extern TFrm_NotasFiscais* Frm_NotasFiscais;
extern TFrm_NotasFiscaisOut* Frm_NotasFiscaisOut;

void AbreNotasFiscais();
void AbreNotasFiscaisOut();
