#pragma once
// The data module: the connections, the one transaction of the main connection, the scratch
// queries every form uses for its own statements, and the shared queries with their data sources,
// through which list grids and detail edits are bound to their tables. One instance lives for the
// whole run; every form reaches it through DmQuiroval.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QObject>
#include <QStringList>

#include <functional>

class DbError;
class QTimer;

// What the settings file gives, and the connection strings built from it.
struct ConexaoTolvar {
    QStringList linhas;      // the 19 lines, by position (index 0 is line 1)
    QString host;            // line 2
    QString linha3;          // line 3, after the host in the named-pipe form
    QString drive;           // line 4, "C" when empty
    QString pasta;           // line 5 with the defaults and "\dados"
    QString local;           // the local string, before the "3051\" rewrite
    QString remota;          // from lines 16 to 18; empty when there is no remote database
    QString caminhoBanco;    // the local string after the rewrite
    QString linha(int n) const { return n >= 1 && n <= linhas.size() ? linhas[n - 1] : QString(); }
    QString nomeBanco() const { return remota.isEmpty() ? caminhoBanco : remota; }
};

// Reads the settings file's lines (no file name gives 19 empty lines; a trailing carriage
// return is not part of a value). A file that cannot be opened or read throws, with the reason.
QStringList LeLinhasTolvar(const QString& arquivoLocal);
ConexaoTolvar MontaConexao(const QStringList& linhas);

class TDmQuiroval : public QObject {
    Q_OBJECT
public:
    // The creation reads the settings file and opens the main connection (a failure is told in
    // words, ConexaoFalhou is set and the creation ends quietly: the program ends without a login).
    explicit TDmQuiroval(QObject* parent = nullptr);
    // A module that reads no settings and tries no connection: for a caller that points DbQuiroval
    // (and Banco2) at its own database and opens it, as the tests do.
    struct SemConexao {};
    explicit TDmQuiroval(SemConexao, QObject* parent = nullptr);
    ~TDmQuiroval() override;

    Database DbQuiroval;
    Transaction& IBTransactionQuiroval;
    Database Banco2;
    Transaction IBTransactionBanco2;

    // Scratch queries of the main connection (there is no number 8).
    Query* IbqAux = nullptr;
    Query* IBQAux2 = nullptr;
    Query* IBQAux3 = nullptr;
    Query* IbqAux4 = nullptr;
    Query* ibqaux5 = nullptr;
    Query* ibqaux6 = nullptr;
    Query* ibqaux7 = nullptr;
    Query* ibqaux9 = nullptr;
    Query* Ibqaux10 = nullptr;
    Query* IBQuery1 = nullptr;
    Query* IBQuery2 = nullptr;
    // Scratch queries of the second connection.
    Query* IBQAux1Banco2 = nullptr;
    Query* IbqAux2Banco2 = nullptr;
    Query* IbqAux3Banco2 = nullptr;
    DataSource* Ds_Ibqaux = nullptr;
    DataSource* DataSource1 = nullptr;   // lookup callers point it at a query of their choice

    // Shared queries and their data sources.
    Query* Qr_PlanoDeContas = nullptr;
    Query* Qr_Bairro = nullptr;
    Query* Qr_Cidade = nullptr;
    Query* Qr_Estado = nullptr;
    Query* Qr_Grupos = nullptr;
    Query* Qr_SGrupos = nullptr;
    Query* Qr_Movim = nullptr;
    Query* Qr_Ramo = nullptr;
    Query* Qr_Fornec = nullptr;
    Query* Qr_Func = nullptr;
    Query* Qr_Local = nullptr;
    Query* Qr_Setor = nullptr;
    Query* Qr_Conta = nullptr;
    Query* Qr_MeioPg = nullptr;
    Query* Qr_Feriado = nullptr;
    Query* Qr_Produtos = nullptr;
    Query* Qr_Usuarios = nullptr;
    Query* Qr_Acesso = nullptr;
    Query* Qr_Merloj = nullptr;
    Query* Qr_LancaMovim = nullptr;
    Query* Qr_MovimLoja = nullptr;
    Query* Qr_BolTrn = nullptr;
    Query* Qr_BolTrnItens = nullptr;
    Query* Qr_MerlojAtivas = nullptr;
    Query* Qr_CotacaoMrc = nullptr;
    Query* Qr_ComposicaoMrc = nullptr;
    Query* Qr_MovContaCorrente = nullptr;
    Query* Qr_Percentual = nullptr;
    Query* Qr_Unidade = nullptr;
    Query* Qr_CabPedForn = nullptr;
    Query* Qr_MercPedForn = nullptr;
    Query* Qr_ContasAReceber = nullptr;
    Query* Qr_ContasAPagar = nullptr;
    Query* Qr_Cheques = nullptr;
    Query* Qr_CabCompras = nullptr;
    Query* Qr_MercCompras = nullptr;
    Query* Qr_ParcCompras = nullptr;
    Query* Qr_CabDevCompras = nullptr;
    Query* Qr_ProdDevCompras = nullptr;
    Query* Qr_DevTitulos = nullptr;
    Query* Qr_CabOrcVendas = nullptr;
    Query* Qr_MercOrc = nullptr;
    Query* Qr_CabPedVendas = nullptr;
    Query* Qr_MercPedVendas = nullptr;
    Query* Qr_CabVendas = nullptr;
    Query* Qr_MercVendas = nullptr;
    Query* Qr_ParcVendas = nullptr;
    Query* Qr_OpFiscal = nullptr;
    Query* Qr_Icms = nullptr;
    Query* Qr_Area = nullptr;
    Query* Qr_MercNota = nullptr;
    Query* Qr_ParcNota = nullptr;
    Query* Qr_GrupoMontagem = nullptr;
    Query* Qr_CabDevVendas = nullptr;
    Query* Qr_ProdDevVendas = nullptr;
    Query* Qr_DevTitulosVendas = nullptr;
    Query* Qr_CabOrdemServico = nullptr;
    Query* Qr_MercOrdemServico = nullptr;
    Query* Qr_ConfiguraNota = nullptr;
    Query* Qr_Bancos = nullptr;
    Query* Qr_Clasfisc = nullptr;
    Query* Qr_ParametrosPdv = nullptr;
    Query* Qr_Aliquota = nullptr;
    Query* QR_Mensagens = nullptr;
    Query* Qr_Clientes = nullptr;
    Query* Qr_Equipamentos = nullptr;
    Query* Qr_ClientesConsultas = nullptr;
    Query* Qr_Consignacao = nullptr;
    Query* Qr_ConsigItens = nullptr;
    Query* Qr_DevConsig = nullptr;
    Query* Qr_ConsigDevItens = nullptr;
    Query* Qr_Grau = nullptr;
    Query* Qr_Mercv1 = nullptr;
    Query* Qr_Linha = nullptr;
    Query* Qr1_MercOrc = nullptr;
    Query* Qr_Mercvendast = nullptr;
    Query* Qr_Cabvendast = nullptr;
    Query* Qr_Parcvendast = nullptr;
    Query* Qr_EndFornec = nullptr;
    Query* Qr_Compromisso = nullptr;
    Query* Qr_Cor = nullptr;
    Query* Qr_Tamanho = nullptr;
    Query* Qr_Config = nullptr;
    Query* Qr_GrupoEmpresas = nullptr;
    Query* Qr_Refer = nullptr;
    Query* Qr_Etiqueta = nullptr;
    Query* Qr_Carro = nullptr;
    Query* Qr_DevMerc = nullptr;
    Query* Qr_MercNotaOut = nullptr;
    Query* Qr_ParcNotaOut = nullptr;
    Query* Qr_ContatosCli = nullptr;
    Query* Qr_Config1 = nullptr;
    Query* Qr_Planilha = nullptr;
    Query* Qr_Plagrupo = nullptr;
    Query* Qr_Instalador = nullptr;
    Query* Qr_DescLanc = nullptr;
    Query* Qr_Merc8 = nullptr;
    Query* Qr_TotalPlano = nullptr;
    Query* Qr_LojaMeiopg = nullptr;
    Query* Qr_BolTrnEmb = nullptr;
    Query* Qr_BolTrnItensEmb = nullptr;
    Query* Qr_TpCompromisso = nullptr;
    Query* Qr_ImpPaf = nullptr;
    Query* Qr_DadosCli = nullptr;
    Query* Qr_TabMcr = nullptr;
    Query* Qr_Forma = nullptr;
    Query* QR_IB3 = nullptr;
    Query* Qr_Complcli = nullptr;
    Query* Qr_Moedas = nullptr;
    Query* Qr_Mercorc2 = nullptr;
    Query* Qr_Validade = nullptr;

    DataSource* Ds_PlanoDeContas = nullptr;
    DataSource* Ds_Bairro = nullptr;
    DataSource* Ds_Cidade = nullptr;
    DataSource* Ds_Estado = nullptr;
    DataSource* Ds_Grupos = nullptr;
    DataSource* Ds_SGrupos = nullptr;
    DataSource* Ds_Movim = nullptr;
    DataSource* Ds_Ramo = nullptr;
    DataSource* Ds_Fornec = nullptr;
    DataSource* Ds_Func = nullptr;
    DataSource* Ds_Local = nullptr;
    DataSource* Ds_Setor = nullptr;
    DataSource* Ds_Conta = nullptr;
    DataSource* Ds_MeioPg = nullptr;
    DataSource* Ds_Feriado = nullptr;
    DataSource* Ds_Produtos = nullptr;
    DataSource* Ds_Usuarios = nullptr;
    DataSource* Ds_Acesso = nullptr;
    DataSource* Ds_Merloj = nullptr;
    DataSource* DsLancaMovim = nullptr;
    DataSource* DS_MovimLoja = nullptr;
    DataSource* Ds_BolTrn = nullptr;
    DataSource* Ds_BolTrnItens = nullptr;
    DataSource* DS_MerlojAtivas = nullptr;
    DataSource* Ds_CotacaoMrc = nullptr;
    DataSource* Ds_ComposicaoMrc = nullptr;
    DataSource* Ds_MovContaCorrente = nullptr;
    DataSource* Ds_Percentual = nullptr;
    DataSource* Ds_Unidade = nullptr;
    DataSource* DsCabPedForn = nullptr;
    DataSource* DsMercPedFornec = nullptr;
    DataSource* Ds_ContasAReceber = nullptr;
    DataSource* Ds_ContasAPagar = nullptr;
    DataSource* Ds_Cheques = nullptr;
    DataSource* Ds_CabCompras = nullptr;
    DataSource* Ds_MercCompras = nullptr;
    DataSource* Ds_ParcCompras = nullptr;
    DataSource* Ds_CabDevCompras = nullptr;
    DataSource* Ds_ProdDevCompras = nullptr;
    DataSource* Ds_DevTitulos = nullptr;
    DataSource* Ds_CabOrcVendas = nullptr;
    DataSource* Ds_MercOrc = nullptr;
    DataSource* Ds_CabPedVendas = nullptr;
    DataSource* Ds_MercPedVendas = nullptr;
    DataSource* Ds_CabVendas = nullptr;
    DataSource* Ds_MercVendas = nullptr;
    DataSource* Ds_ParcVendas = nullptr;
    DataSource* Ds_OpFiscal = nullptr;
    DataSource* Ds_Icms = nullptr;
    DataSource* Ds_Area = nullptr;
    DataSource* Ds_MercNota = nullptr;
    DataSource* Ds_ParcNota = nullptr;
    DataSource* Ds_GrupoMontagem = nullptr;
    DataSource* Ds_CabDevVendas = nullptr;
    DataSource* Ds_ProdDevVendas = nullptr;
    DataSource* Ds_DevTitulosVendas = nullptr;
    DataSource* Ds_CabOrdemServico = nullptr;
    DataSource* Ds_MercOrdemServico = nullptr;
    DataSource* Ds_ConfiguraNota = nullptr;
    DataSource* Ds_Bancos = nullptr;
    DataSource* Ds_ClasFiscal = nullptr;
    DataSource* Ds_ParametrosPdv = nullptr;
    DataSource* Ds_aliquota = nullptr;
    DataSource* Ds_Mensagens = nullptr;
    DataSource* Ds_Clientes = nullptr;
    DataSource* Ds_Equipamentos = nullptr;
    DataSource* Ds_ClientesConsultas = nullptr;
    DataSource* Ds_Consignacao = nullptr;
    DataSource* Ds_ConsigItens = nullptr;
    DataSource* Ds_DevConsig = nullptr;
    DataSource* Ds_ConsigDevItens = nullptr;
    DataSource* Ds_Grau = nullptr;
    DataSource* Ds_Mercv1 = nullptr;
    DataSource* DS_LINHA = nullptr;
    DataSource* Ds1_MercOrc = nullptr;
    DataSource* Ds_Mercvendast = nullptr;
    DataSource* Ds_CabVendast = nullptr;
    DataSource* Ds_Parcvendast = nullptr;
    DataSource* Ds_EndFornec = nullptr;
    DataSource* Ds_Compromisso = nullptr;
    DataSource* Ds_Cor = nullptr;
    DataSource* Ds_Tamanho = nullptr;
    DataSource* Ds_Config = nullptr;
    DataSource* Ds_GrupoEmpresas = nullptr;
    DataSource* Ds_Refer = nullptr;
    DataSource* Ds_Etiqueta = nullptr;
    DataSource* Ds_Carro = nullptr;
    DataSource* Ds_DevMerc = nullptr;
    DataSource* Ds_MercNotaOut = nullptr;
    DataSource* Ds_ParcNotaOut = nullptr;
    DataSource* Ds_ContatosCli = nullptr;
    DataSource* Ds_Config1 = nullptr;
    DataSource* Ds_Planilja = nullptr;
    DataSource* Ds_Plagrupo = nullptr;
    DataSource* Ds_Instalador = nullptr;
    DataSource* Ds_Desclanc = nullptr;
    DataSource* Ds_Merc8 = nullptr;
    DataSource* Ds_TotalPlano = nullptr;
    DataSource* Ds_LojaMeioPg = nullptr;
    DataSource* Ds_BolTrnEmb = nullptr;
    DataSource* Ds_BolTrnItensEmb = nullptr;
    DataSource* Ds_TpCompromisso = nullptr;
    DataSource* Ds_ImpPaf = nullptr;
    DataSource* Ds_DadosCli = nullptr;
    DataSource* Ds_TabMcr = nullptr;
    DataSource* Ds_Forma = nullptr;
    DataSource* Ds_Ib3 = nullptr;
    DataSource* Ds_Complcli = nullptr;
    DataSource* Ds_Moedas = nullptr;
    DataSource* Ds_mercorc2 = nullptr;
    DataSource* Ds_Validade = nullptr;

    // The statements through which Qr_Mercorc2 writes its quote items.
    UpdateSql* IBUpMercOrc = nullptr;
    // The statements through which Qr_ParametrosPdv writes a store's point-of-sale row, every
    // column included, addressed by the store code as it was read.
    UpdateSql* IBUpdatePdv = nullptr;

    QTimer* Timer1 = nullptr;            // the connection check, every second
    // The database file is held by the embedded engine of another program on this machine: the
    // start ends after telling so, instead of going on to a login with no database behind it.
    bool BancoOcupado = false;
    // The start found no usable database (the connection failed, or the database lacks the
    // system's tables) and told the clerk so: the program ends instead of opening the login.
    bool ConexaoFalhou = false;

    QString UsuarioLogado;
    QString CdComUsuario;
    QString CaminhoBanco;
    QString NomeBanco;                   // the connection string in the system's own form

    // The quantity display format (the main window's FormatoDecimais) for the before-open rules.
    std::function<QString()> FormatoQuantidade;
    // The internet check; tests replace it.
    static std::function<bool()> InternetConectada;

    void ConectaBanco();
    // The installation's database user and password (its settings file, never the code), for
    // every connection of the program.
    static void AplicaCredenciais(Database& db);
    void Timer1Timer();
    // What the connection check says of a lost connection (`falha`: the failure, for its words).
    QString AvisoDeQueda(const DbError* falha) const;
    // A box about the lost connection for a read or a save that met it (`texto`): it tells the loss
    // in the check's place, so that the check adds no box of its own and tells the return. One box
    // a loss: a read after the loss was told shows none; a save (`daGravacao`) is always answered.
    void AvisaQueda(const QString& texto, bool daGravacao = false);
    // The current loss of the connection was told and its return not yet.
    bool QuedaAvisada() const { return quedaAvisada_; }
    // Seconds the check and a reopen wait for the server: a machine that is off or a wire that
    // drops the packets would otherwise hold the window for the client's own time-outs, minutes.
    static constexpr int kEsperaReconexao = 2;
    // Milliseconds a tick waits for the server's port on a reopen: a stopped server refuses, and a
    // running one answers, well within it; a machine that is off is left to the background.
    static constexpr int kEsperaPorta = 250;
    // The return told: the windows open work again as they are, and a save that was not done may be
    // repeated where it was left.
    static inline const QString kAvisoReconectado = QStringLiteral(
        "Banco de dados reconectado\rAs telas abertas voltam a funcionar: uma gravação que não foi feita pode ser repetida.");
    QString BuscaMercVendas(const QString& produto);
    void FechaQuery();

    Query* consulta(const QString& nome) const;
    DataSource* fonte(const QString& nome) const;
    QList<Query*> consultas() const;      // every query of the module, scratch and shared

Q_SIGNALS:
    // The connection is back after a loss, and its return was told: a window whose reads failed
    // reads again.
    void Reconectado();

private:
    // The failure of a database on a server in the clerk's words (empty when none fits, or for a
    // file of this machine).
    QString FalhaEmPalavras(const DbError& erro) const;
    // Shows one of the check's boxes; none while another is on the screen.
    void MostraAvisoConexao(const QString& texto);
    bool noTique_ = false;     // inside the check's tick (its timer waits for it to end)
    void CriaConsultas();
    void CriaAtualizacoes();
    void RegrasDasConsultas();
    std::map<QString, Query*> porNome_;
    std::map<QString, DataSource*> fontes_;
    // The connection check's state across its ticks: it keeps testing and reopening while one of
    // its boxes waits for the clerk, and tells each loss and each return once.
    bool quedaPendente_ = false;    // the connection was lost; its return not yet told
    bool quedaAvisada_ = false;     // the current loss was told
    bool avisoAberto_ = false;      // one of the check's boxes is on the screen
    QString ultimaFalha_;           // the engine's text last logged for this loss
};

extern TDmQuiroval* DmQuiroval;

// The connection test: open, and an info request that succeeds (a failed one drops the attachment).
bool TestaConexao(Database& db);
