#pragma once
// The client editor: includes or alters one client, a person or a company (CLIENTES and its
// COMPLCLI row), on eight pages. The mode is in the caption ("Inclu" / "Alter"); the client list
// prepares the controls before showing it, a document form's client lookup shows it as its
// "Incluir" form captioned "Inclusão de Clientes". A save leaves DmQuiroval->Qr_Clientes open on
// the saved client (and the key in the property TFrm_TelaCampo::ChaveIncluida) and closes.
#include "core/CamposTela.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "core/UnitTelaCampo.h"
#include "partners/EditorParceiro.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class DataSetModel;
class Query;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TRadioGroup;

class TFrm_DetalhesClientes : public TEditorParceiro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesClientes(QWidget* parent = nullptr);
    ~TFrm_DetalhesClientes() override;

    // What the list does before showing the editor: the defaults of a new client, or the client
    // row (and its COMPLCLI row) copied into the controls.
    void PreparaInclusao();
    void PreencheDaLista(Query& linha);

    // ------------------------------------------------------------ frame
    TRadioGroup* DbRgTipoCliente;
    QWidget* TsPessoaFisica;
    QWidget* TsPessoaJuridica;
    QWidget* TsEnderecos;
    QWidget* TsOutrosDados;
    QWidget* TsObs;
    QWidget* TsProdutos;
    QWidget* TabSheet1;   // "Foto"
    QWidget* TabSheet2;   // "Veículo / Frete / E-mails"
    QPushButton* Btn_Salvar;
    QPushButton* BtnFinanceiro;
    QPushButton* BtnPedidos;
    QPushButton* Btn_Contatos;
    QPushButton* Btn_Devol;
    QPushButton* BtnVendas;
    QPushButton* Btn_Sair;
    QPushButton* Button1;   // "Pesquisa"
    QPushButton* Button2;   // "Orçamentos"
    // The client's quote list, registered by the quote windows (client code, trade name); while
    // none is registered "Orçamentos" stays disabled.
    static std::function<void(const QVariant& cliente, const QString& fantasia)> AbreOrcamentosCliente;
    QLineEdit* Edt_Focus;

    // ------------------------------------------------------------ "Pessoa Física"
    QFrame* PnlPessoaFisica;
    QLabel* LblCodigo;
    QLineEdit* Edt_Cpf;
    QLineEdit* Edt_nome;
    QLineEdit* Edt_fantasia2;
    QLineEdit* Edt_LimCred;
    QLineEdit* Edt_Identidade;
    QLineEdit* Edt_DtEmis;
    QLineEdit* Edt_Nascimento;
    QComboBox* Edt_LograF;
    QLineEdit* Edt_EndRes;
    QLineEdit* Edt_NumeroF;
    QLineEdit* Edt_Complementof;
    QLineEdit* Edt_CepRes;
    QLineEdit* Edt_BaiRes;
    QPushButton* BtnBaiRes;
    QLabel* LblBaiRes;
    QLineEdit* Edt_CidRes;
    QPushButton* BtnCidRes;
    QLabel* LblCidRes;
    QLineEdit* Edt_EstRes;
    QPushButton* BtnEstRes;
    QLabel* LblUfRes;
    QLineEdit* Edt_Celres;
    QLineEdit* Edt_Radio1;
    QLineEdit* Edt_ContRes;
    QLineEdit* Edt_Foneres;
    QLineEdit* edt_FONE20A;
    QLineEdit* Edt_FONE21A;
    QLineEdit* Edt_FaxRes;
    QLineEdit* Edt_Email;
    QPushButton* BtnEnviar;
    QLineEdit* Edt_Http;
    QPushButton* BtnSite;
    TRadioGroup* RgStatus;
    TRadioGroup* Rg_Sexo;
    QComboBox* Cbx_IndIeDest1;
    QLabel* LblDtCadastro;
    QLabel* LblUltCompra;
    QLabel* LblUltAtual;

    // ------------------------------------------------------------ "Pessoa Jurídica"
    QFrame* PnlPessoaJuridica;
    QLabel* LblCodigo2;
    QLineEdit* Edt_Cgc;
    QPushButton* Btn_ConsultaCNPJReceita;
    QLineEdit* Edt_Nome2;
    QLineEdit* Edt_fantasia;
    QLineEdit* Edt_LimCred2;
    QLineEdit* Edt_InscEst;
    QLineEdit* Edt_InscMun;
    QComboBox* Cbx_IndIeDest;
    QComboBox* Edt_Lograj;
    QLineEdit* Edt_EndRes2;
    QLineEdit* Edt_Numeroj;
    QLineEdit* Edt_Complementoj;
    QLineEdit* Edt_CepRes2;
    QLineEdit* Edt_BaiRes2;
    QPushButton* BtnBaiJur;
    QLabel* LblBaiJur;
    QLineEdit* Edt_CidRes2;
    QPushButton* BtnCidJur;
    QLabel* LblCidJur;
    QLineEdit* Edt_EstRes2;
    QPushButton* BtnEstJur;
    QLabel* LblUfJur;
    QLineEdit* Edt_CelRes2;
    QLineEdit* Edt_Radio2;
    QLineEdit* Edt_ContRes2;
    QLineEdit* Edt_Foneres2;
    QLineEdit* Edt_fONE20;
    QLineEdit* edt_FONE21;
    QLineEdit* Edt_FaxRes2;
    QLineEdit* Edt_Email2;
    QPushButton* BtnEnviar2;
    QLineEdit* Edt_Http2;
    QPushButton* BtnSite2;
    TRadioGroup* RgStatus2;
    TRadioGroup* RgSuframa;
    QLineEdit* Edt_Iest;      // hidden: keeps the loaded value
    QLineEdit* Edt_Suframa;   // hidden: keeps the loaded value
    QLabel* LblDtCadastro2;
    QLabel* LblUltCompra2;
    QLabel* LblUltAtual2;

    // ------------------------------------------------------------ "Outros endereços"
    QLineEdit* Edt_Cgc1;
    QLineEdit* Edt_InscEst1;
    QLineEdit* Edt_RegPol;
    QLineEdit* Dtp_DataPol;
    QLineEdit* Edt_RegMex;
    QLineEdit* Dtp_DataMex;
    QComboBox* edt_lograentr;
    QLineEdit* Edt_EndEntr;
    QLineEdit* edt_numeroentr;
    QLineEdit* edt_complementoentr;
    QLineEdit* Edt_CepEntr;
    QLineEdit* Edt_baiEntr;
    QPushButton* BtnBaiOutro1;
    QLabel* LblBaiOutros1;
    QLineEdit* Edt_CidEntr;
    QPushButton* BtnCidOutro1;
    QLabel* LblCidadeOutros1;
    QLineEdit* Edt_EstEntr;
    QPushButton* BtnEstOutro1;
    QLabel* LblUfOutros1;
    QLineEdit* Edt_Transportador1;
    QPushButton* BitBtn7;
    QLabel* Lblnome1;
    QLineEdit* Edt_ContEntr;
    QLineEdit* Edt_FoneEntr;
    QLineEdit* Edt_CelEntr;
    QLineEdit* Edt_Radio3;
    QLineEdit* Edt_FaxEntr;
    QLineEdit* Edt_Tipop1;
    QLineEdit* Edt_Tipop2;
    QLineEdit* Edt_Tipop3;    // the delivery mark, the one shown
    QLineEdit* Edt_Cgc2;
    QLineEdit* Edt_Inscest2;
    QLineEdit* Edt_RegPol1;
    QLineEdit* Dtp_DataPol1;
    QLineEdit* Edt_RegMex1;
    QLineEdit* Dtp_DataMex1;
    QComboBox* Edt_LograCob;
    QLineEdit* Edt_EndCob;
    QLineEdit* Edt_numeroCob;
    QLineEdit* Edt_ComplementoCob;
    QLineEdit* Edt_CepCob;
    QLineEdit* Edt_BaiCob;
    QPushButton* BtnBaiOutro2;
    QLabel* LblBaiOutros2;
    QLineEdit* Edt_CidCob;
    QPushButton* BtnCidOutro2;
    QLabel* LblCidadeOutros2;
    QLineEdit* Edt_EstCob;
    QPushButton* BtnEstOutro2;
    QLabel* LblUfOutros2;
    QLineEdit* Edt_Transportador2;
    QPushButton* BitBtn8;
    QLabel* lblnome2;
    QLineEdit* Edt_ContCob;
    QLineEdit* Edt_FoneCob;
    QLineEdit* Edt_CelCob;
    QLineEdit* Edt_Radio4;
    QLineEdit* Edt_FaxCob;
    QLineEdit* Edt_Tipopp1;
    QLineEdit* Edt_Tipopp2;   // the billing mark, the one shown
    QLineEdit* Edt_Tipopp3;

    // ------------------------------------------------------------ "Outros dados"
    QLineEdit* Edt_Contato1;
    QLineEdit* Edt_telef1;
    QLineEdit* Edt_Contato2;
    QLineEdit* Edt_Telef2;
    QLineEdit* Edt_Ref1;
    QLineEdit* Edt_Contato3;
    QLineEdit* Edt_Telef3;
    QLineEdit* Edt_Ref2;
    QLineEdit* Edt_Contato4;
    QLineEdit* Edt_Telef4;
    QLineEdit* Edt_Propriet1;
    QLineEdit* Edt_Aniver1;
    QLineEdit* Edt_Fone1;
    QLineEdit* Edt_Propriet2;
    QLineEdit* Edt_Aniver2;
    QLineEdit* Edt_Fone2;
    QLineEdit* Edt_Propriet3;
    QLineEdit* Edt_Aniver3;
    QLineEdit* Edt_Fone3;
    QComboBox* CbOperacaoNfe;
    TRadioGroup* RgConsumidor;
    QLineEdit* Edt_CdArea;
    QPushButton* BtnArea;
    QLabel* LblArea;
    QLineEdit* Edt_CdCom;
    QPushButton* BtnComis;
    QLabel* LblComis;
    QLineEdit* Edt_CdCom1;
    QPushButton* BitBtn5;
    QLabel* LblComis1;
    QLineEdit* Edt_CdCom2;
    QPushButton* BitBtn6;
    QLabel* LblComis2;
    QLineEdit* Edt_CdMpg;
    QPushButton* BitBtn1;
    QLabel* LblMpg;
    QLineEdit* Edt_Fp;
    QPushButton* BitBtn9;
    QLabel* lblfpg;
    QLineEdit* Edt_CdRat;
    QPushButton* BitBtn3;
    QLabel* LblRamo;
    QLineEdit* Edt_CdLoja;    // hidden: the store of a new client
    QPushButton* BitBtn2;     // hidden and disabled
    QLabel* LblLocal;
    QComboBox* Cbx_Preco;     // hidden: keeps the loaded value
    QLineEdit* Edt_ObsCli;
    QLineEdit* Edt_cla;
    QPushButton* BitBtn4;
    QLabel* lblcla;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_Desconto;

    // ------------------------------------------------------------ the other pages
    QPlainTextEdit* Edt_Obs;
    QLabel* Label102;
    QTableView* Dbg_Grid;
    Query* Qr_ProdCli;
    DataSetModel* ModeloProdCli;
    QPushButton* BtnIncluirProduto;
    QPushButton* BtnExcluirProduto;
    QLineEdit* Edt_CaminhoFoto;
    QPushButton* BtnFoto;
    QLabel* Image31;
    QLineEdit* Edt_Veiculo;
    QLineEdit* Edt_Placa;
    TRadioGroup* RgFrete;
    TRadioGroup* RGCIFFOB;
    TRadioGroup* RGREDESPACHO;
    QLineEdit* Edt_Transportador;
    QPushButton* BtnTransp;
    QLabel* LblNome;
    QLineEdit* Edt_Dias;
    QLineEdit* Edt_EmaiL4;
    QPushButton* btn1;
    QLineEdit* Edt_Campoe1;
    QLineEdit* Edt_Email5;
    QPushButton* btn2;
    QLineEdit* edt_campoe2;
    QLineEdit* Edt_Email6;
    QPushButton* btn3;
    QLineEdit* edt_campoe3;
    QLineEdit* Edt_Email7;
    QPushButton* BitBtn10;
    QLineEdit* edt_campoe4;
    QLineEdit* Edt_Email8;
    QPushButton* BitBtn11;
    QLineEdit* edt_campoe5;

    // ------------------------------------------------------------ handlers
    void FormShow() override;
    void Btn_SalvarClick() override;
    void Btn_SairClick() override;
    void BtnFotoClick();
    void PageControleChange(int pagina) override;
    void DbRgTipoClienteClick(int item);
    bool DescricoesF2() override;
    int PegaCodigoGerado();
    void Edt_CpfExit();
    void Edt_CgcExit();
    void Edt_NascimentoExit();
    void Edt_DtEmisExit();
    void DataRegistroExit(QLineEdit* edit);
    void CepExit(QLineEdit* edit);
    void ValorExit(QLineEdit* edit, int precisao, bool milhares);

    // The client code of the kind chosen (LblCodigo2 for a company, LblCodigo for a person).
    QString CodigoDoTipo() const;
    // That code as the number the tables keep (null when there is none yet).
    QVariant CodigoCliente() const;
    // The client's trade name as saved (the edit's text while the client is not saved).
    QString FantasiaCliente() const;

    // ------------------------------------------------------------ the windows about the client
    void BtnFinanceiroClick();
    void BtnPedidosClick();
    void BtnVendasClick();
    void Btn_DevolClick();
    void Btn_ContatosClick();
    void Button1Click();
    void AbreGrau();
    void TFrameBase1TbIncluirClick();
    void Btn_ConsultaCNPJReceitaClick();

protected:
    // Edt_Focus takes the focus at the start of a save: leaving it checks nothing.
    bool ContaSaida(const QWidget* campo) const override;
    void SaidaDeCampo(QWidget* edit) override;
    // A city chosen fills the state of its address (edit and label).
    void EstadoDaCidadeCliente(QLineEdit* cidade);
    void FechaTabelas() override;

    // Deletes the client's product of the current row of the products page, on confirmation.
    void TFrameBase1TbExcluirClick();
    // The code lookups of the editor's boxes.
    enum class BuscaCliente { Bairro, Cidade, Estado, Area, Representante, MeioPagamento, FormaPagamento, Ramo,
                              Classificacao, Empresa, Transportador };
    void AbreBuscaCliente(BuscaCliente tipo, QLineEdit* edit, QLabel* rotulo);

private:
    // A company with a state registration typed is proposed as a contributor (not a final consumer).
    void PropoeContribuinte();
    bool consumidorEscolhido_ = false;   // the clerk clicked "Consumidor final / Partilha"
    RegistroLido lido_;   // the altered client as shown
    // The client row the last save wrote, and whether its commit is in doubt (the wire lost its
    // answer): the next save first reads whether it was done.
    std::optional<LinhaCadastro> gravado_;
    bool gravacaoIncerta_ = false;
    // True when the doubtful save was an inclusion that is in the table (its code in `codigo`):
    // nothing is left to write. An alteration found done has its row read again as this editor's own.
    bool GravacaoIncertaFeita(int& codigo);
    void LigaBuscasCliente();
    // The fields, each once with its column and form: the client row's (the person's and the firm's
    // page each with its own edits, written only while its kind is chosen) and the complement row's.
    void DeclaraCampos();
    QList<CampoTela> campos_;
    QList<CampoTela> camposComplemento_;
    void MontaPessoaFisica();
    void MontaPessoaJuridica();
    void MontaEnderecos();
    void MontaOutrosDados();
    void MontaOutrasPaginas();
    void MontaBarra();
    void ProdutosDoCliente();
    void CarregaFoto();
    void FocaCampo(QWidget* edit);
    void AvisoDuplicado(const QString& coluna, const QString& valor, const QString& inicio);
    bool Grava(int& codigo);
    QList<QLineEdit*> codigos_;        // edits whose exit runs the code check
    QList<QLineEdit*> cepCampos_;
    QList<QLineEdit*> datasRegistro_;
    int tipoAnterior_ = -1;            // the kind chosen before the click on the kind's choice
};

extern TFrm_DetalhesClientes* Frm_DetalhesClientes;

// The columns of a client lookup: the code and the names; with the documents, the CNPJ and the
// CPF; with the representative, also the client's representative and address; with the address,
// the representative and the address in its parts.
enum class ColunasBuscaClientes { Nomes, Documentos, Representante, Endereco };

// The client lookup of the document forms over the data module's client query: the active
// clients, by name, the code as its key, captioned "Clientes", its column search "Pesquisa em
// clientes" (but with `Nomes`, its own), its "Incluir" under the right of the "Clientes" entry.
// A window whose lookup differs in a detail changes it on the value returned.
BuscaTelaCampo BuscaClientesDocumento(ColunasBuscaClientes colunas);

// Shows the lookup narrowed to the clients the user may see, the editor captioned "Inclusão de
// Clientes" as its "Incluir" form; the chosen (or new) client's code goes into `edit` and its name
// into `rotulo` (when it has a description). False, and nothing shown, when the user's
// representative cannot be read (the message then told): the window goes no further. With
// `comoNaLista` the editor starts as the client list starts a new client (PreparaInclusao: its
// defaults, the buttons of an existing client hidden).
bool AbreBuscaClientes(BuscaTelaCampo busca, QLineEdit* edit, QLabel* rotulo, bool comoNaLista = true);

// The client lookup of the finance titles (`documentos`: with the CNPJ and the CPF) and of the
// client lists: code into `edit`, name into `rotulo`.
void BuscaClientes(QLineEdit* edit, QLabel* rotulo, bool documentos = false);

