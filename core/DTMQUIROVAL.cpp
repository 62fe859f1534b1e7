#include "core/DTMQUIROVAL.h"
#include "core/LinhasDoDocumento.h"
#include "core/ValorDaLinha.h"

#include "core/ConexaoServidor.h"
#include "core/ConsultasCompartilhadas.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/DbError.h"
#include "db/ServicoBanco.h"
#include "db/UpdateSql.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <QFileDevice>
#include <QDebug>
#include <QElapsedTimer>
#include <QSettings>
#include <QTcpSocket>
#include <QScopedValueRollback>
#include <QTimer>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include <ibase.h>

TDmQuiroval* DmQuiroval = nullptr;

namespace {

const QString kTolvarIniDoModulo = QStringLiteral("c:\\tolvar\\Tolvar.ini");

struct Compartilhada {
    const char* nome;
    Query* TDmQuiroval::*consulta;
    DataSource* TDmQuiroval::*fonte;
    const char* nomeFonte;
};

const Compartilhada kCompartilhadas[] = {
        {"Qr_PlanoDeContas", &TDmQuiroval::Qr_PlanoDeContas, &TDmQuiroval::Ds_PlanoDeContas, "Ds_PlanoDeContas"},
        {"Qr_Bairro", &TDmQuiroval::Qr_Bairro, &TDmQuiroval::Ds_Bairro, "Ds_Bairro"},
        {"Qr_Cidade", &TDmQuiroval::Qr_Cidade, &TDmQuiroval::Ds_Cidade, "Ds_Cidade"},
        {"Qr_Estado", &TDmQuiroval::Qr_Estado, &TDmQuiroval::Ds_Estado, "Ds_Estado"},
        {"Qr_Grupos", &TDmQuiroval::Qr_Grupos, &TDmQuiroval::Ds_Grupos, "Ds_Grupos"},
        {"Qr_SGrupos", &TDmQuiroval::Qr_SGrupos, &TDmQuiroval::Ds_SGrupos, "Ds_SGrupos"},
        {"Qr_Movim", &TDmQuiroval::Qr_Movim, &TDmQuiroval::Ds_Movim, "Ds_Movim"},
        {"Qr_Ramo", &TDmQuiroval::Qr_Ramo, &TDmQuiroval::Ds_Ramo, "Ds_Ramo"},
        {"Qr_Fornec", &TDmQuiroval::Qr_Fornec, &TDmQuiroval::Ds_Fornec, "Ds_Fornec"},
        {"Qr_Func", &TDmQuiroval::Qr_Func, &TDmQuiroval::Ds_Func, "Ds_Func"},
        {"Qr_Local", &TDmQuiroval::Qr_Local, &TDmQuiroval::Ds_Local, "Ds_Local"},
        {"Qr_Setor", &TDmQuiroval::Qr_Setor, &TDmQuiroval::Ds_Setor, "Ds_Setor"},
        {"Qr_Conta", &TDmQuiroval::Qr_Conta, &TDmQuiroval::Ds_Conta, "Ds_Conta"},
        {"Qr_MeioPg", &TDmQuiroval::Qr_MeioPg, &TDmQuiroval::Ds_MeioPg, "Ds_MeioPg"},
        {"Qr_Feriado", &TDmQuiroval::Qr_Feriado, &TDmQuiroval::Ds_Feriado, "Ds_Feriado"},
        {"Qr_Produtos", &TDmQuiroval::Qr_Produtos, &TDmQuiroval::Ds_Produtos, "Ds_Produtos"},
        {"Qr_Usuarios", &TDmQuiroval::Qr_Usuarios, &TDmQuiroval::Ds_Usuarios, "Ds_Usuarios"},
        {"Qr_Acesso", &TDmQuiroval::Qr_Acesso, &TDmQuiroval::Ds_Acesso, "Ds_Acesso"},
        {"Qr_Merloj", &TDmQuiroval::Qr_Merloj, &TDmQuiroval::Ds_Merloj, "Ds_Merloj"},
        {"Qr_LancaMovim", &TDmQuiroval::Qr_LancaMovim, &TDmQuiroval::DsLancaMovim, "DsLancaMovim"},
        {"Qr_MovimLoja", &TDmQuiroval::Qr_MovimLoja, &TDmQuiroval::DS_MovimLoja, "DS_MovimLoja"},
        {"Qr_BolTrn", &TDmQuiroval::Qr_BolTrn, &TDmQuiroval::Ds_BolTrn, "Ds_BolTrn"},
        {"Qr_BolTrnItens", &TDmQuiroval::Qr_BolTrnItens, &TDmQuiroval::Ds_BolTrnItens, "Ds_BolTrnItens"},
        {"Qr_MerlojAtivas", &TDmQuiroval::Qr_MerlojAtivas, &TDmQuiroval::DS_MerlojAtivas, "DS_MerlojAtivas"},
        {"Qr_CotacaoMrc", &TDmQuiroval::Qr_CotacaoMrc, &TDmQuiroval::Ds_CotacaoMrc, "Ds_CotacaoMrc"},
        {"Qr_ComposicaoMrc", &TDmQuiroval::Qr_ComposicaoMrc, &TDmQuiroval::Ds_ComposicaoMrc, "Ds_ComposicaoMrc"},
        {"Qr_MovContaCorrente", &TDmQuiroval::Qr_MovContaCorrente, &TDmQuiroval::Ds_MovContaCorrente, "Ds_MovContaCorrente"},
        {"Qr_Percentual", &TDmQuiroval::Qr_Percentual, &TDmQuiroval::Ds_Percentual, "Ds_Percentual"},
        {"Qr_Unidade", &TDmQuiroval::Qr_Unidade, &TDmQuiroval::Ds_Unidade, "Ds_Unidade"},
        {"Qr_CabPedForn", &TDmQuiroval::Qr_CabPedForn, &TDmQuiroval::DsCabPedForn, "DsCabPedForn"},
        {"Qr_MercPedForn", &TDmQuiroval::Qr_MercPedForn, &TDmQuiroval::DsMercPedFornec, "DsMercPedFornec"},
        {"Qr_ContasAReceber", &TDmQuiroval::Qr_ContasAReceber, &TDmQuiroval::Ds_ContasAReceber, "Ds_ContasAReceber"},
        {"Qr_ContasAPagar", &TDmQuiroval::Qr_ContasAPagar, &TDmQuiroval::Ds_ContasAPagar, "Ds_ContasAPagar"},
        {"Qr_Cheques", &TDmQuiroval::Qr_Cheques, &TDmQuiroval::Ds_Cheques, "Ds_Cheques"},
        {"Qr_CabCompras", &TDmQuiroval::Qr_CabCompras, &TDmQuiroval::Ds_CabCompras, "Ds_CabCompras"},
        {"Qr_MercCompras", &TDmQuiroval::Qr_MercCompras, &TDmQuiroval::Ds_MercCompras, "Ds_MercCompras"},
        {"Qr_ParcCompras", &TDmQuiroval::Qr_ParcCompras, &TDmQuiroval::Ds_ParcCompras, "Ds_ParcCompras"},
        {"Qr_CabDevCompras", &TDmQuiroval::Qr_CabDevCompras, &TDmQuiroval::Ds_CabDevCompras, "Ds_CabDevCompras"},
        {"Qr_ProdDevCompras", &TDmQuiroval::Qr_ProdDevCompras, &TDmQuiroval::Ds_ProdDevCompras, "Ds_ProdDevCompras"},
        {"Qr_DevTitulos", &TDmQuiroval::Qr_DevTitulos, &TDmQuiroval::Ds_DevTitulos, "Ds_DevTitulos"},
        {"Qr_CabOrcVendas", &TDmQuiroval::Qr_CabOrcVendas, &TDmQuiroval::Ds_CabOrcVendas, "Ds_CabOrcVendas"},
        {"Qr_MercOrc", &TDmQuiroval::Qr_MercOrc, &TDmQuiroval::Ds_MercOrc, "Ds_MercOrc"},
        {"Qr_CabPedVendas", &TDmQuiroval::Qr_CabPedVendas, &TDmQuiroval::Ds_CabPedVendas, "Ds_CabPedVendas"},
        {"Qr_MercPedVendas", &TDmQuiroval::Qr_MercPedVendas, &TDmQuiroval::Ds_MercPedVendas, "Ds_MercPedVendas"},
        {"Qr_CabVendas", &TDmQuiroval::Qr_CabVendas, &TDmQuiroval::Ds_CabVendas, "Ds_CabVendas"},
        {"Qr_MercVendas", &TDmQuiroval::Qr_MercVendas, &TDmQuiroval::Ds_MercVendas, "Ds_MercVendas"},
        {"Qr_ParcVendas", &TDmQuiroval::Qr_ParcVendas, &TDmQuiroval::Ds_ParcVendas, "Ds_ParcVendas"},
        {"Qr_OpFiscal", &TDmQuiroval::Qr_OpFiscal, &TDmQuiroval::Ds_OpFiscal, "Ds_OpFiscal"},
        {"Qr_Icms", &TDmQuiroval::Qr_Icms, &TDmQuiroval::Ds_Icms, "Ds_Icms"},
        {"Qr_Area", &TDmQuiroval::Qr_Area, &TDmQuiroval::Ds_Area, "Ds_Area"},
        {"Qr_MercNota", &TDmQuiroval::Qr_MercNota, &TDmQuiroval::Ds_MercNota, "Ds_MercNota"},
        {"Qr_ParcNota", &TDmQuiroval::Qr_ParcNota, &TDmQuiroval::Ds_ParcNota, "Ds_ParcNota"},
        {"Qr_GrupoMontagem", &TDmQuiroval::Qr_GrupoMontagem, &TDmQuiroval::Ds_GrupoMontagem, "Ds_GrupoMontagem"},
        {"Qr_CabDevVendas", &TDmQuiroval::Qr_CabDevVendas, &TDmQuiroval::Ds_CabDevVendas, "Ds_CabDevVendas"},
        {"Qr_ProdDevVendas", &TDmQuiroval::Qr_ProdDevVendas, &TDmQuiroval::Ds_ProdDevVendas, "Ds_ProdDevVendas"},
        {"Qr_DevTitulosVendas", &TDmQuiroval::Qr_DevTitulosVendas, &TDmQuiroval::Ds_DevTitulosVendas, "Ds_DevTitulosVendas"},
        {"Qr_CabOrdemServico", &TDmQuiroval::Qr_CabOrdemServico, &TDmQuiroval::Ds_CabOrdemServico, "Ds_CabOrdemServico"},
        {"Qr_MercOrdemServico", &TDmQuiroval::Qr_MercOrdemServico, &TDmQuiroval::Ds_MercOrdemServico, "Ds_MercOrdemServico"},
        {"Qr_ConfiguraNota", &TDmQuiroval::Qr_ConfiguraNota, &TDmQuiroval::Ds_ConfiguraNota, "Ds_ConfiguraNota"},
        {"Qr_Bancos", &TDmQuiroval::Qr_Bancos, &TDmQuiroval::Ds_Bancos, "Ds_Bancos"},
        {"Qr_Clasfisc", &TDmQuiroval::Qr_Clasfisc, &TDmQuiroval::Ds_ClasFiscal, "Ds_ClasFiscal"},
        {"Qr_ParametrosPdv", &TDmQuiroval::Qr_ParametrosPdv, &TDmQuiroval::Ds_ParametrosPdv, "Ds_ParametrosPdv"},
        {"Qr_Aliquota", &TDmQuiroval::Qr_Aliquota, &TDmQuiroval::Ds_aliquota, "Ds_aliquota"},
        {"QR_Mensagens", &TDmQuiroval::QR_Mensagens, &TDmQuiroval::Ds_Mensagens, "Ds_Mensagens"},
        {"Qr_Clientes", &TDmQuiroval::Qr_Clientes, &TDmQuiroval::Ds_Clientes, "Ds_Clientes"},
        {"Qr_Equipamentos", &TDmQuiroval::Qr_Equipamentos, &TDmQuiroval::Ds_Equipamentos, "Ds_Equipamentos"},
        {"Qr_ClientesConsultas", &TDmQuiroval::Qr_ClientesConsultas, &TDmQuiroval::Ds_ClientesConsultas, "Ds_ClientesConsultas"},
        {"Qr_Consignacao", &TDmQuiroval::Qr_Consignacao, &TDmQuiroval::Ds_Consignacao, "Ds_Consignacao"},
        {"Qr_ConsigItens", &TDmQuiroval::Qr_ConsigItens, &TDmQuiroval::Ds_ConsigItens, "Ds_ConsigItens"},
        {"Qr_DevConsig", &TDmQuiroval::Qr_DevConsig, &TDmQuiroval::Ds_DevConsig, "Ds_DevConsig"},
        {"Qr_ConsigDevItens", &TDmQuiroval::Qr_ConsigDevItens, &TDmQuiroval::Ds_ConsigDevItens, "Ds_ConsigDevItens"},
        {"Qr_Grau", &TDmQuiroval::Qr_Grau, &TDmQuiroval::Ds_Grau, "Ds_Grau"},
        {"Qr_Mercv1", &TDmQuiroval::Qr_Mercv1, &TDmQuiroval::Ds_Mercv1, "Ds_Mercv1"},
        {"Qr_Linha", &TDmQuiroval::Qr_Linha, &TDmQuiroval::DS_LINHA, "DS_LINHA"},
        {"Qr1_MercOrc", &TDmQuiroval::Qr1_MercOrc, &TDmQuiroval::Ds1_MercOrc, "Ds1_MercOrc"},
        {"Qr_Mercvendast", &TDmQuiroval::Qr_Mercvendast, &TDmQuiroval::Ds_Mercvendast, "Ds_Mercvendast"},
        {"Qr_Cabvendast", &TDmQuiroval::Qr_Cabvendast, &TDmQuiroval::Ds_CabVendast, "Ds_CabVendast"},
        {"Qr_Parcvendast", &TDmQuiroval::Qr_Parcvendast, &TDmQuiroval::Ds_Parcvendast, "Ds_Parcvendast"},
        {"Qr_EndFornec", &TDmQuiroval::Qr_EndFornec, &TDmQuiroval::Ds_EndFornec, "Ds_EndFornec"},
        {"Qr_Compromisso", &TDmQuiroval::Qr_Compromisso, &TDmQuiroval::Ds_Compromisso, "Ds_Compromisso"},
        {"Qr_Cor", &TDmQuiroval::Qr_Cor, &TDmQuiroval::Ds_Cor, "Ds_Cor"},
        {"Qr_Tamanho", &TDmQuiroval::Qr_Tamanho, &TDmQuiroval::Ds_Tamanho, "Ds_Tamanho"},
        {"Qr_Config", &TDmQuiroval::Qr_Config, &TDmQuiroval::Ds_Config, "Ds_Config"},
        {"Qr_GrupoEmpresas", &TDmQuiroval::Qr_GrupoEmpresas, &TDmQuiroval::Ds_GrupoEmpresas, "Ds_GrupoEmpresas"},
        {"Qr_Refer", &TDmQuiroval::Qr_Refer, &TDmQuiroval::Ds_Refer, "Ds_Refer"},
        {"Qr_Etiqueta", &TDmQuiroval::Qr_Etiqueta, &TDmQuiroval::Ds_Etiqueta, "Ds_Etiqueta"},
        {"Qr_Carro", &TDmQuiroval::Qr_Carro, &TDmQuiroval::Ds_Carro, "Ds_Carro"},
        {"Qr_DevMerc", &TDmQuiroval::Qr_DevMerc, &TDmQuiroval::Ds_DevMerc, "Ds_DevMerc"},
        {"Qr_MercNotaOut", &TDmQuiroval::Qr_MercNotaOut, &TDmQuiroval::Ds_MercNotaOut, "Ds_MercNotaOut"},
        {"Qr_ParcNotaOut", &TDmQuiroval::Qr_ParcNotaOut, &TDmQuiroval::Ds_ParcNotaOut, "Ds_ParcNotaOut"},
        {"Qr_ContatosCli", &TDmQuiroval::Qr_ContatosCli, &TDmQuiroval::Ds_ContatosCli, "Ds_ContatosCli"},
        {"Qr_Config1", &TDmQuiroval::Qr_Config1, &TDmQuiroval::Ds_Config1, "Ds_Config1"},
        {"Qr_Planilha", &TDmQuiroval::Qr_Planilha, &TDmQuiroval::Ds_Planilja, "Ds_Planilja"},
        {"Qr_Plagrupo", &TDmQuiroval::Qr_Plagrupo, &TDmQuiroval::Ds_Plagrupo, "Ds_Plagrupo"},
        {"Qr_Instalador", &TDmQuiroval::Qr_Instalador, &TDmQuiroval::Ds_Instalador, "Ds_Instalador"},
        {"Qr_DescLanc", &TDmQuiroval::Qr_DescLanc, &TDmQuiroval::Ds_Desclanc, "Ds_Desclanc"},
        {"Qr_Merc8", &TDmQuiroval::Qr_Merc8, &TDmQuiroval::Ds_Merc8, "Ds_Merc8"},
        {"Qr_TotalPlano", &TDmQuiroval::Qr_TotalPlano, &TDmQuiroval::Ds_TotalPlano, "Ds_TotalPlano"},
        {"Qr_LojaMeiopg", &TDmQuiroval::Qr_LojaMeiopg, &TDmQuiroval::Ds_LojaMeioPg, "Ds_LojaMeioPg"},
        {"Qr_BolTrnEmb", &TDmQuiroval::Qr_BolTrnEmb, &TDmQuiroval::Ds_BolTrnEmb, "Ds_BolTrnEmb"},
        {"Qr_BolTrnItensEmb", &TDmQuiroval::Qr_BolTrnItensEmb, &TDmQuiroval::Ds_BolTrnItensEmb, "Ds_BolTrnItensEmb"},
        {"Qr_TpCompromisso", &TDmQuiroval::Qr_TpCompromisso, &TDmQuiroval::Ds_TpCompromisso, "Ds_TpCompromisso"},
        {"Qr_ImpPaf", &TDmQuiroval::Qr_ImpPaf, &TDmQuiroval::Ds_ImpPaf, "Ds_ImpPaf"},
        {"Qr_DadosCli", &TDmQuiroval::Qr_DadosCli, &TDmQuiroval::Ds_DadosCli, "Ds_DadosCli"},
        {"Qr_TabMcr", &TDmQuiroval::Qr_TabMcr, &TDmQuiroval::Ds_TabMcr, "Ds_TabMcr"},
        {"Qr_Forma", &TDmQuiroval::Qr_Forma, &TDmQuiroval::Ds_Forma, "Ds_Forma"},
        {"QR_IB3", &TDmQuiroval::QR_IB3, &TDmQuiroval::Ds_Ib3, "Ds_Ib3"},
        {"Qr_Complcli", &TDmQuiroval::Qr_Complcli, &TDmQuiroval::Ds_Complcli, "Ds_Complcli"},
        {"Qr_Moedas", &TDmQuiroval::Qr_Moedas, &TDmQuiroval::Ds_Moedas, "Ds_Moedas"},
        {"Qr_Mercorc2", &TDmQuiroval::Qr_Mercorc2, &TDmQuiroval::Ds_mercorc2, "Ds_mercorc2"},
        {"Qr_Validade", &TDmQuiroval::Qr_Validade, &TDmQuiroval::Ds_Validade, "Ds_Validade"},
};

} // namespace

std::function<bool()> TDmQuiroval::InternetConectada = [] {
    QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QString endereco = s.value(QStringLiteral("internet/endereco"), QStringLiteral("www.google.com.br:80")).toString();
    QTcpSocket socket;
    socket.connectToHost(endereco.section(QLatin1Char(':'), 0, 0), static_cast<quint16>(endereco.section(QLatin1Char(':'), 1, 1).toUInt()));
    return socket.waitForConnected(3000);
};

QStringList LeLinhasTolvar(const QString& arquivoLocal)
{
    QStringList linhas;
    if (!arquivoLocal.isEmpty()) {
        QFile f(arquivoLocal);
        // A file that is there but cannot be read is an error, not a file of empty lines.
        const bool aberto = f.open(QIODevice::ReadOnly);
        const QByteArray conteudo = aberto ? f.readAll() : QByteArray();
        if (!aberto || f.error() != QFileDevice::NoError)
            throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de configuração %1:\r%2")
                                         .arg(kTolvarIniDoModulo, f.errorString())
                                         .toStdString());
        for (QByteArray l : conteudo.split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            // The configuration program writes the workstations' ANSI text.
            linhas << QString::fromLatin1(l);
        }
    }
    while (linhas.size() < 19)
        linhas << QString();
    return linhas;
}

ConexaoTolvar MontaConexao(const QStringList& linhas)
{
    ConexaoTolvar c;
    c.linhas = linhas;
    while (c.linhas.size() < 19)
        c.linhas << QString();
    c.host = c.linha(2);
    c.linha3 = c.linha(3);
    c.drive = c.linha(4).isEmpty() ? QStringLiteral("C") : c.linha(4);
    c.pasta = c.linha(5).isEmpty() ? QStringLiteral("Tolvar\\TodasEmpresas") : c.linha(5);
    if (!c.pasta.toUpper().contains(QLatin1String("REPLICA")))
        c.pasta += QStringLiteral("\\dados");
    const QString caminho = c.drive + QStringLiteral(":\\") + c.pasta + QStringLiteral("\\Estoque.fdb");
    if (c.host.trimmed().isEmpty())
        c.local = c.linha3.isEmpty() ? caminho.toUpper()
                                     : QStringLiteral("\\\\localhost\\") + c.linha3 + QLatin1Char(':') + caminho.toUpper();
    else
        c.local = c.linha3.isEmpty()
                      ? (QStringLiteral("\\\\") + c.host + QLatin1Char('\\') + caminho).toUpper()
                      : (QStringLiteral("\\\\") + c.host + QLatin1Char('\\') + c.linha3 + QLatin1Char(':') + caminho).toUpper();
    const QString l16 = c.linha(16), l17 = c.linha(17), l18 = c.linha(18);
    if (!l16.isEmpty())
        c.remota = !l17.isEmpty() ? (l16 + l17 + QStringLiteral(":\\") + l18).toUpper() : l16 + QLatin1Char('/') + l18;
    c.caminhoBanco = c.local;
    c.caminhoBanco.replace(QStringLiteral("3051\\"), QStringLiteral("3051:"), Qt::CaseInsensitive);
    return c;
}

bool TestaConexao(Database& db)
{
    return db.connected() && db.testConnection(TDmQuiroval::kEsperaReconexao * 1000);
}

TDmQuiroval::TDmQuiroval(QObject* parent) : TDmQuiroval(SemConexao{}, parent)
{
    ConectaBanco();
}

TDmQuiroval::TDmQuiroval(SemConexao, QObject* parent)
    : QObject(parent), IBTransactionQuiroval(DbQuiroval.defaultTransaction()), IBTransactionBanco2(Banco2)
{
    DmQuiroval = this;
    // Every open of the program's connections, a statement's own reopen included, waits for the
    // server as long as the check's reopen does.
    DbQuiroval.setConnectTimeout(kEsperaReconexao);
    Banco2.setConnectTimeout(kEsperaReconexao);
    // And a call already on a server's wire waits no longer than the check before the server is asked.
    DbQuiroval.setCallLimit(kEsperaReconexao * 1000);
    Banco2.setCallLimit(kEsperaReconexao * 1000);
    // A save under which the outage was told goes no further, whatever raised the box.
    const auto interrompida = [](Database::Call) {
        if (GravacaoEmCurso::Interrompida())
            throw DbError(QStringLiteral("A conexão com o banco de dados foi perdida"), 0, isc_network_error, {isc_network_error})
                .markWrite();
    };
    DbQuiroval.setCallGate(interrompida);
    Banco2.setCallGate(interrompida);
    CriaConsultas();
    CriaAtualizacoes();
    RegrasDasConsultas();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDmQuiroval::Timer1Timer);
}

TDmQuiroval::~TDmQuiroval()
{
    if (DmQuiroval == this)
        DmQuiroval = nullptr;
    // The queries go before the connections they were prepared on.
    for (Query* q : consultas())
        delete q;
    delete IBUpMercOrc;
    delete IBUpdatePdv;
}

void TDmQuiroval::CriaConsultas()
{
    auto scratch = [this](Query*& q, const char* nome, Database& db, Transaction& tr) {
        q = new Query(db, tr);
        q->setObjectName(QString::fromLatin1(nome));
        porNome_[q->objectName().toUpper()] = q;
    };
    Transaction& tr = DbQuiroval.defaultTransaction();
    scratch(IbqAux, "IbqAux", DbQuiroval, tr);
    scratch(IBQAux2, "IBQAux2", DbQuiroval, tr);
    scratch(IBQAux3, "IBQAux3", DbQuiroval, tr);
    scratch(IbqAux4, "IbqAux4", DbQuiroval, tr);
    scratch(ibqaux5, "ibqaux5", DbQuiroval, tr);
    scratch(ibqaux6, "ibqaux6", DbQuiroval, tr);
    scratch(ibqaux7, "ibqaux7", DbQuiroval, tr);
    scratch(ibqaux9, "ibqaux9", DbQuiroval, tr);
    scratch(Ibqaux10, "Ibqaux10", DbQuiroval, tr);
    scratch(IBQuery1, "IBQuery1", DbQuiroval, tr);
    scratch(IBQuery2, "IBQuery2", DbQuiroval, tr);
    scratch(IBQAux1Banco2, "IBQAux1Banco2", Banco2, IBTransactionBanco2);
    scratch(IbqAux2Banco2, "IbqAux2Banco2", Banco2, IBTransactionBanco2);
    scratch(IbqAux3Banco2, "IbqAux3Banco2", Banco2, IBTransactionBanco2);
    Ds_Ibqaux = new DataSource(IbqAux, this);
    Ds_Ibqaux->setObjectName(QStringLiteral("Ds_Ibqaux"));
    DataSource1 = new DataSource(nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    fontes_[QStringLiteral("DS_IBQAUX")] = Ds_Ibqaux;
    fontes_[QStringLiteral("DATASOURCE1")] = DataSource1;

    std::map<QString, QString> desenho;
    for (const ConsultaCompartilhada& c : consultasCompartilhadas())
        desenho[QString::fromLatin1(c.nome)] = QString::fromUtf8(c.sql);
    for (const Compartilhada& c : kCompartilhadas) {
        Query* q = new Query(DbQuiroval, tr);
        q->setObjectName(QString::fromLatin1(c.nome));
        q->setSql(desenho[q->objectName()]);
        this->*c.consulta = q;
        porNome_[q->objectName().toUpper()] = q;
        q->setCachedUpdates(true);
        DataSource* d = new DataSource(q, this);
        d->setObjectName(QString::fromLatin1(c.nomeFonte));
        this->*c.fonte = d;
        fontes_[d->objectName().toUpper()] = d;
    }
}

// The quote items' statements, keyed by the quote and the item's sequence as they were read, so
// that an edit of the key itself moves the row.
void TDmQuiroval::CriaAtualizacoes()
{
    static const char* const kColunasMercOrc[] = {
        "NORCAMENTO", "SEQCADASTRO", "ACABAMENTO", "ALTURA", "CDMRC", "CDMRCFRN", "COR", "DESCONTO",
        "DESCRICAO", "ITEM", "LARGURA", "MARCA", "MIDIA", "PRAZOENTREGA", "PRUNIT", "QTORCAMENTO"};
    QStringList colunas;
    for (const char* c : kColunasMercOrc)
        colunas << QString::fromLatin1(c);
    const QString chave = QStringLiteral("where NORCAMENTO = :OLD_NORCAMENTO and SEQCADASTRO = :OLD_SEQCADASTRO");
    IBUpMercOrc = new UpdateSql(this);
    IBUpMercOrc->setObjectName(QStringLiteral("IBUpMercOrc"));
    IBUpMercOrc->modifySql()
        << updateStatement(QStringLiteral("MERCORC"), colunas, {QStringLiteral("NORCAMENTO"), QStringLiteral("SEQCADASTRO")});
    IBUpMercOrc->insertSql() << insertStatement(QStringLiteral("MERCORC"), colunas);
    IBUpMercOrc->deleteSql() << QStringLiteral("delete from MERCORC") << chave;
    Qr_Mercorc2->setUpdateObject(IBUpMercOrc);

    // The point-of-sale row of a store: every column goes back on a save, so that a drawer or scale
    // switch changes with the rest of the row's edit and is undone with it.
    static const char* const kColunasPdv[] = {
        "CDLOJA", "EMPRESABOLETO", "END1BOLETO", "END2BOLETO", "CNPJ", "IE", "PORTA", "LOGOTIPO", "MODOTREINO",
        "MODORAPIDO", "COLUNAS40", "CLIENTENAVENDA", "GAVETA", "BALANCA", "ANUNCIO1", "ANUNCIO2", "ANUNCIO3",
        "ANUNCIO4", "ANUNCIO5", "MENSAGEM", "CDMPGVENDA", "CDMPG", "DECIMAIS", "FAZTEF", "CODCONTA"};
    QStringList colunasPdv;
    for (const char* c : kColunasPdv)
        colunasPdv << QString::fromLatin1(c);
    const QString chavePdv = QStringLiteral("where CDLOJA = :OLD_CDLOJA");
    IBUpdatePdv = new UpdateSql(this);
    IBUpdatePdv->setObjectName(QStringLiteral("IBUpdatePdv"));
    IBUpdatePdv->modifySql() << updateStatement(QStringLiteral("PARAMETROSPDV"), colunasPdv, {QStringLiteral("CDLOJA")});
    IBUpdatePdv->insertSql() << insertStatement(QStringLiteral("PARAMETROSPDV"), colunasPdv);
    IBUpdatePdv->deleteSql() << QStringLiteral("delete from PARAMETROSPDV") << chavePdv;
    IBUpdatePdv->refreshSql() << QStringLiteral("select * from PARAMETROSPDV where CDLOJA = :CDLOJA");
    Qr_ParametrosPdv->setUpdateObject(IBUpdatePdv);
}

Query* TDmQuiroval::consulta(const QString& nome) const
{
    auto it = porNome_.find(nome.toUpper());
    return it == porNome_.end() ? nullptr : it->second;
}

DataSource* TDmQuiroval::fonte(const QString& nome) const
{
    auto it = fontes_.find(nome.toUpper());
    return it == fontes_.end() ? nullptr : it->second;
}

QList<Query*> TDmQuiroval::consultas() const
{
    QList<Query*> out;
    for (const auto& [nome, q] : porNome_)
        out << q;
    return out;
}

namespace {

double f(DataSet& ds, const char* campo)
{
    Field* c = ds.findField(QString::fromLatin1(campo));
    return c ? c->asFloat() : 0.0;
}

void define(DataSet& ds, const char* campo, const QVariant& v)
{
    ds.fieldByName(QString::fromLatin1(campo)).setValue(v);
}

} // namespace

namespace {

// The item column of a document's lines in a list: the price (at `casasDoPreco`) by the quantity,
// rounded once to the cent, with the item's amounts in `mais` added and those in `menos` taken
// off, each at the cent; `outras` computes the list's other calculated columns.
void ColunaItemDaLista(DataSet& itens, const char* total, const char* preco, const char* quantidade,
                       std::initializer_list<const char*> mais, std::initializer_list<const char*> menos,
                       std::function<void(DataSet&)> outras = {}, int casasDoPreco = 4)
{
    const std::vector<const char*> somados(mais), tirados(menos);
    ColunaValorDaLinha(itens, total, preco, nullptr, quantidade, [=, outras = std::move(outras)](DataSet& ds) {
        Field& campo = ds.fieldByName(QLatin1String(total));
        const auto centavos = [&ds](const char* nome) {
            return ExatoDaLinha(ds.fieldByName(QLatin1String(nome))).rescaled(2).value_or(Decimal(0, 2));
        };
        Decimal valor = ExatoDaLinha(campo);
        for (const char* nome : somados)
            SomaDaLinha(valor, centavos(nome));
        for (const char* nome : tirados)
            SomaDaLinha(valor, Decimal(-centavos(nome).units(), 2));
        campo.setValue(QVariant::fromValue(valor));
        if (outras)
            outras(ds);
    }, casasDoPreco);
}

} // namespace

// The calculated fields and the quantity formats that the shared queries apply by themselves.
void TDmQuiroval::RegrasDasConsultas()
{
    auto formato = [this](Query* q, QStringList campos) {
        q->addBeforeOpen([this, campos](Query& self) {
            const QString fmt = FormatoQuantidade ? FormatoQuantidade() : QString();
            for (const QString& c : campos)
                if (Field* fld = self.findField(c))
                    fld->displayFormat = fmt;
        });
    };

    Qr_Merloj->addCalcField(QStringLiteral("Disp1"), FieldType::Float);
    Qr_Merloj->setOnCalcFields([](DataSet& ds) { define(ds, "Disp1", f(ds, "SDATEST") - f(ds, "PEDCLIE")); });

    Qr_MerlojAtivas->addCalcField(QStringLiteral("saldo"), FieldType::Float);
    Qr_MerlojAtivas->addCalcField(QStringLiteral("Total"), FieldType::Float);
    Qr_MerlojAtivas->addCalcField(QStringLiteral("disp1"), FieldType::Float);
    Qr_MerlojAtivas->setOnCalcFields([](DataSet& ds) {
        define(ds, "saldo", f(ds, "ESTFISICO") - f(ds, "SDATEST"));
        define(ds, "Total", f(ds, "SDATEST") * f(ds, "PRECOMEDIO"));
        define(ds, "disp1", f(ds, "SDATEST") - f(ds, "PEDCLIE"));
    });

    Qr_ComposicaoMrc->addCalcField(QStringLiteral("total"), FieldType::Float);
    Qr_ComposicaoMrc->setOnCalcFields([](DataSet& ds) { define(ds, "total", f(ds, "QTDE") * f(ds, "CUSTO")); });
    // A component's quantity is shown with its three decimals, the money with two.
    Qr_ComposicaoMrc->addBeforeOpen([](Query& self) {
        const std::pair<const char*, const char*> formatos[] = {
            {"QTDE", "0.000"}, {"CUSTO", "#,##0.00"}, {"total", "#,##0.00"}, {"PRVENDA", "#,##0.00"}};
        for (const auto& [campo, fmt] : formatos)
            if (Field* fld = self.findField(QString::fromLatin1(campo)))
                fld->displayFormat = QString::fromLatin1(fmt);
    });

    // A supplier order's item: the price by the quantity, plus its IPI, less the whole item's discount.
    Qr_MercPedForn->addCalcField(QStringLiteral("saldo"), FieldType::Integer);
    ColunaItemDaLista(*Qr_MercPedForn, "total", "PRUNIT", "QUANTPED", {"IPI"}, {"DESCONTO"}, [](DataSet& ds) {
        // A half goes to the even neighbour (the default rounding mode).
        define(ds, "saldo", static_cast<qint64>(std::nearbyint(f(ds, "QUANTPED") - f(ds, "QUANTATEND"))));
    });
    formato(Qr_MercPedForn, {QStringLiteral("quantPed"), QStringLiteral("quantAtend"), QStringLiteral("Saldo")});

    Qr_ContasAPagar->addCalcField(QStringLiteral("TOTAL"), FieldType::Float);
    Qr_ContasAPagar->setOnCalcFields([](DataSet& ds) {
        define(ds, "TOTAL", f(ds, "VLTIT") - f(ds, "DESCONTO") + f(ds, "JUROS") + f(ds, "TAXAS"));
    });

    // A purchase's item: the price by the quantity, plus its IPI, less its share of the header's
    // discount and its own.
    ColunaItemDaLista(*Qr_MercCompras, "TOTAL", "PRUNIT", "QUANTFAT", {"IPI"}, {"DESCONTORATEIO", "DESCONTO"});
    formato(Qr_MercCompras, {QStringLiteral("quantFat")});

    // Names of the payment means and the account, one statement each per fetched row.
    Qr_ParcCompras->addCalcField(QStringLiteral("meio"), FieldType::String, 40);
    Qr_ParcCompras->addCalcField(QStringLiteral("DESCRCONTA"), FieldType::String, 40);
    Qr_ParcCompras->setOnCalcFields([this](DataSet& ds) {
        auto nome = [this](const char* sql, const char* param, const QVariant& valor) -> QVariant {
            if (valor.isNull())
                return QVariant();
            IBQuery2->setSql(QString::fromLatin1(sql));
            IBQuery2->setParam(QString::fromLatin1(param), valor);
            IBQuery2->open();
            return IBQuery2->eof() ? QVariant() : IBQuery2->field(0).value();
        };
        Field* mpg = ds.findField(QStringLiteral("CDMPG"));
        Field* conta = ds.findField(QStringLiteral("CODCONTA"));
        define(ds, "meio", nome("select DESCRMEIO from MEIOPGTO where CDMPG = :CDMPG", "CDMPG", mpg ? mpg->value() : QVariant()));
        define(ds, "DESCRCONTA", nome("select DESCRCONTA from CONTA where CODCONTA = :CODCONTA", "CODCONTA",
                                      conta ? conta->value() : QVariant()));
    });

    // The document lines as their grids and prints show them (core/ValorDaLinha.h).
    ColunaValorDaLinha(*Qr_ProdDevCompras, "total", "PRUNIT", nullptr, "QUANTIDADE", {}, 4);

    // The quote's total and an item's: the discount is per unit in both.
    Qr_CabOrcVendas->addCalcField(QStringLiteral("Total"), FieldType::Float);
    Qr_CabOrcVendas->setOnCalcFields([this](DataSet& ds) {
        Field* n = ds.findField(QStringLiteral("NORCAMENTO"));
        if (!n || n->isNull())
            return;
        // The sum of the quote's lines as its grid and its sheet show them.
        IBQuery2->setSql(QStringLiteral("select PRUNIT, DESCONTO, QTORCAMENTO from MERCORC where NORCAMENTO = :NORCAMENTO"));
        IBQuery2->setParam(QStringLiteral("NORCAMENTO"), n->value());
        IBQuery2->open();
        Decimal soma(0, 2);
        for (; !IBQuery2->eof(); IBQuery2->next())
            SomaDaLinha(soma, ValorDaLinha(*IBQuery2, "PRUNIT", "DESCONTO", "QTORCAMENTO"));
        IBQuery2->close();
        define(ds, "Total", soma.toDouble());
    });

    ColunaValorDaLinha(*Qr_MercOrc, "Total", "PRUNIT", "DESCONTO", "QTORCAMENTO");
    for (Query* q : {Qr_MercOrc, Qr1_MercOrc, Qr_Mercorc2})
        formato(q, {QStringLiteral("QtOrcamento")});

    // An order's item in the lists of orders: the price by the quantity, less the discount of the
    // whole item, plus its IPI, each at the cent.
    ColunaItemDaLista(*Qr_MercPedVendas, "TOTAL", "PRUNIT", "QTPEDIDA", {"IPI"}, {"DESCONTO"}, {}, 2);
    formato(Qr_MercPedVendas, {QStringLiteral("QtPedida"), QStringLiteral("QtAtend")});

    ColunaValorDaLinha(*Qr_MercNota, "Total", "PRUNIT", nullptr, "QUANTIDADE");

    for (Query* q : {Qr_MercVendas, Qr_Mercv1, Qr_Mercvendast, Qr_DevMerc, Qr_MovimLoja, Qr_Validade, Qr_BolTrnItens,
                     Qr_BolTrnItensEmb, Qr_ConsigItens, Qr_ConsigDevItens})
        formato(q, {QStringLiteral("Quantidade")});
}

void TDmQuiroval::AplicaCredenciais(Database& db)
{
    const QString arquivo = caminhos::conexaoIni();
    if (QFile::exists(arquivo)) {
        // A password others may read is closed to them before it is used.
        const auto abertas = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (QFile::permissions(arquivo) & abertas)
            QFile::setPermissions(arquivo, QFile::permissions(arquivo) & ~abertas);
    }
    QSettings s(arquivo, QSettings::IniFormat);
    db.setUserName(s.value(QStringLiteral("banco/usuario"), QStringLiteral("SYSDBA")).toString());
    db.setPassword(s.value(QStringLiteral("banco/senha")).toString());
}

void TDmQuiroval::ConectaBanco()
{
    DbQuiroval.close();
    QStringList linhas;
    if (caminhos::existe(kTolvarIniDoModulo)) {
        // The file tested is the file read, wherever the program was started from. An error of
        // the read goes to the error handler and ends the creation: no connection is tried.
        try {
            linhas = LeLinhasTolvar(caminhos::local(kTolvarIniDoModulo));
        } catch (const std::exception& e) {
            TrataErro(e);
            ConexaoFalhou = true;
            Timer1->stop();
            return;
        }
        if (linhas.value(6).isEmpty())
            AvisoUsuario(QStringLiteral("Este terminal não foi cadastrado. Execute ConfiguraTolvar"), QStringLiteral("OK"), QStringLiteral("I"));
    } else {
        AvisoUsuario(QStringLiteral("Falta o arquivo Tolvar.ini na pasta C:\\Tolvar, sem ele não será possivel carregar as "
                                    "tabelas. Por favor entre em contato com a Orvik System."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        linhas = LeLinhasTolvar(QString());
    }
    const ConexaoTolvar c = MontaConexao(linhas);
    CaminhoBanco = c.caminhoBanco;
    NomeBanco = c.nomeBanco();
    for (Database* db : {&DbQuiroval, &Banco2}) {
        db->setDatabaseName(caminhos::conexaoFirebird(NomeBanco));
        AplicaCredenciais(*db);
    }

    // The embedded database's file missing where an optimisation cut short left it under the run's
    // name: the clerk is told how to bring it back, and nothing is tried on a file that is not there.
    const bool arquivoLocal = c.host.trimmed().isEmpty() && c.linha3.isEmpty() && c.remota.isEmpty();
    if (arquivoLocal) {
        const QString interrompida = AvisoOtimizacaoInterrompida(caminhos::local(CaminhoBanco));
        if (!interrompida.isEmpty()) {
            Timer1->stop();
            AvisoUsuario(interrompida, QStringLiteral("OK"), QStringLiteral("A"));
            return;
        }
    }

    const QString l16 = c.linha(16), l17 = c.linha(17), l18 = c.linha(18);
    bool internet = false;
    QString erro;
    std::optional<DbError> falha;
    try {
        if (!c.remota.isEmpty()) {
            internet = InternetConectada();
            if (!internet &&
                !AvisoUsuario(QStringLiteral("Internet não conectada\r\rVerifique a rede, internet, switch e cabos\r\rHost: ") + l16 +
                                  QStringLiteral("\r") + QStringLiteral("Caminho: ") + l17 + QStringLiteral(":\\") + l18 +
                                  QStringLiteral("\r\r") + QStringLiteral("Deseja continuar tentando? "),
                              QStringLiteral("SN"), QStringLiteral("P")))
                throw DbError(QStringLiteral("Operação cancelada."));
        }
        // A run of the optimisation cut short right after its shutdown left the file shut down:
        // back at work, for this workstation and the others.
        if (!arquivoLocal)
            DbQuiroval.open();
        else if (AbreBancoLocalReligando(DbQuiroval))
            qWarning().noquote() << QStringLiteral("O banco de dados %1 estava desligado por uma otimização interrompida e foi religado.")
                                        .arg(NomeBanco);
    } catch (const DbError& e) {
        erro = e.message();
        falha = e;
    }
    // Firebird's words when another process's embedded engine has the file open.
    if (erro.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive)) {
        BancoOcupado = true;
        Timer1->stop();
        AvisoUsuario(QStringLiteral("O banco de dados já está aberto por outro programa nesta máquina."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    if (!erro.isNull() && TestaConexao(DbQuiroval))
        erro = QString();
    // A database without the system's tables (made empty, or another program's) would fail at the
    // login's first statement in the engine's words: it is told here, as a failed connection.
    QString semTabelas;
    if (erro.isNull()) {
        try {
            if (!TemTabelasDoSistema(DbQuiroval)) {
                const QString conexao = caminhos::conexaoFirebird(NomeBanco);
                const int doisPontos = conexao.indexOf(QLatin1Char(':'));
                semTabelas = BancoNoServidor(NomeBanco) ? MensagemSemTabelas(conexao.left(doisPontos), conexao.mid(doisPontos + 1))
                                                        : MensagemSemTabelas(QString(), CaminhoBanco);
            }
        } catch (const DbError& e) {
            erro = e.message();
            falha = e;
        }
    }
    if (!erro.isNull() || !semTabelas.isEmpty()) {
        // The engine's own text is for the log (the support reads it there), never the clerk's box.
        if (!erro.isNull())
            qWarning().noquote() << QStringLiteral("Erro ao conectar banco de dados %1: %2").arg(NomeBanco, erro);
        // Told once, and the program ends: a login over no database would only repeat the failure
        // in the engine's words.
        const QString fim = QStringLiteral("\r\rO programa será encerrado: corrija o que está indicado e abra-o de novo.");
        const QString clara = !semTabelas.isEmpty()                               ? semTabelas
                              : !c.host.isEmpty() && c.remota.isEmpty() && falha ? FalhaEmPalavras(*falha)
                                                                                  : QString();
        // Our own words of a cancelled attempt stay in the box; the engine's do not.
        const QString proprio = falha && falha->codes().empty() ? QStringLiteral("\r\r") + erro : QString();
        if (!clara.isEmpty()) {
            AvisoUsuario(clara + fim, QStringLiteral("OK"), QStringLiteral("I"));
        } else if (!c.host.isEmpty() && c.remota.isEmpty()) {
            AvisoUsuario(QStringLiteral("Erro ao conectar banco de dados\r\rVerifique a rede, internet, switch e cabos\rVerifique também "
                                        "se o servidor está ligado\r\rHost: ") + c.host + QStringLiteral("\r") +
                             QStringLiteral("Caminho= ") + c.drive + QStringLiteral(":\\") + c.pasta + fim,
                         QStringLiteral("OK"), QStringLiteral("I"));
        } else if (!c.remota.isEmpty() && internet) {
            // Both answers end alike: the program offers no re-configuration of its own.
            AvisoUsuario(QStringLiteral("Banco de Dados não encontrado\r\rDeseja re-configurar caminho do Banco de Dados?\r\rAtual:\rHost: ") +
                             l16 + QStringLiteral("\r") + QStringLiteral("Caminho= ") +
                             (l17.isEmpty() ? QString() : l17 + QStringLiteral(":\\")) + l18 + QStringLiteral("\r\r") +
                             QStringLiteral("Caminho completo= ") + NomeBanco + proprio + fim,
                         QStringLiteral("SN"), QStringLiteral("P"));
        } else if (c.remota.isEmpty()) {
            AvisoUsuario(QStringLiteral("Erro ao conectar banco de dados\r\rVerifique se o banco de dados está presente neste computador"
                                        "\r\rVerifique também se o servidor está ligado\r\rHost: ") + CaminhoBanco + proprio + fim,
                         QStringLiteral("OK"), QStringLiteral("I"));
        } else {
            AvisoUsuario(QStringLiteral("Erro ao conectar banco de dados\r\rHost: ") + l16 + QStringLiteral("\r") +
                             QStringLiteral("Caminho= ") + l17 + QStringLiteral(":\\") + l18 + proprio + fim,
                         QStringLiteral("OK"), QStringLiteral("I"));
        }
        if (DbQuiroval.connected()) {
            try { DbQuiroval.close(); } catch (...) { }
        }
        ConexaoFalhou = true;
        Timer1->stop();
        return;
    }
    if (TestaConexao(DbQuiroval))
        Timer1->start();
}

QString TDmQuiroval::FalhaEmPalavras(const DbError& erro) const
{
    if (!BancoNoServidor(NomeBanco))
        return QString();
    const QString conexao = caminhos::conexaoFirebird(NomeBanco);
    const int doisPontos = conexao.indexOf(QLatin1Char(':'));
    return MensagemFalhaServidor(ClassificaFalhaServidor(erro), conexao.left(doisPontos), conexao.mid(doisPontos + 1),
                                 DbQuiroval.userName());
}

void TDmQuiroval::Timer1Timer()
{
    // Each tick tests, and reopens a lost connection, also while one of its boxes is shown (a box
    // runs its own event loop and the ticks go on under it); it shows a box only when none is.
    // The test waits kEsperaReconexao at most: a wire that drops the packets would otherwise hold
    // the window until the system gave up on the socket, a quarter of an hour.
    const QScopedValueRollback<bool> noTique(noTique_, true);
    const bool estavaLigado = DbQuiroval.connected();
    QElapsedTimer relogio;
    relogio.start();
    bool ligado = TestaConexao(DbQuiroval);
    const bool esgotou = estavaLigado && !ligado && relogio.elapsed() >= kEsperaReconexao * 1000;
    std::optional<DbError> falha;
    bool semResultado = false;
    if (!ligado) {
        quedaPendente_ = true;
        try {
            if (BancoNoServidor(NomeBanco)) {
                // A server's reopen runs on a thread of its own: a machine that is off answers
                // nothing for the port's whole wait, and the window goes on meanwhile. A stopped
                // server refuses at once, and one that is there answers within the tick. None on
                // the tick whose test ran out of time: the wire has just failed.
                DbError erro(QString{});
                Database::BackgroundOpen aberta = DbQuiroval.takeBackgroundOpen(&erro);
                if (aberta == Database::BackgroundOpen::None && !esgotou) {
                    DbQuiroval.startBackgroundOpen(kEsperaReconexao);
                    DbQuiroval.waitBackgroundOpen(kEsperaPorta);
                    aberta = DbQuiroval.takeBackgroundOpen(&erro);
                }
                if (aberta == Database::BackgroundOpen::Opened)
                    ligado = TestaConexao(DbQuiroval);
                else if (aberta == Database::BackgroundOpen::Failed)
                    throw erro;
                else
                    semResultado = true;
            } else {
                DbQuiroval.open(kEsperaReconexao);
                ligado = TestaConexao(DbQuiroval);
            }
            // A transaction that only read when the connection went lost nothing: an open
            // window's next save starts afresh. One that wrote stays lost until its own save
            // rolls it back, so that half a save is never completed on the new connection.
            Transaction& tr = IBTransactionQuiroval;
            if (ligado && tr.lost() && !tr.hasWrites())
                tr.rollback();
        } catch (const DbError& e) {
            falha = e;
        } catch (const std::exception& e) {
            falha = DbError(QString::fromLocal8Bit(e.what()));
        }
        if (falha && falha->message() != ultimaFalha_) {
            ultimaFalha_ = falha->message();
            qWarning().noquote() << QStringLiteral("Conexão com o banco de dados %1 perdida: %2").arg(NomeBanco, ultimaFalha_);
        }
    }
    if (avisoAberto_)
        return;
    // The loss is told with the reopen's first answer, which names what is wrong.
    if (!ligado && !quedaAvisada_ && !semResultado) {
        quedaAvisada_ = true;
        MostraAvisoConexao(AvisoDeQueda(falha ? &*falha : nullptr));
    } else if (ligado && quedaPendente_) {
        quedaPendente_ = false;
        quedaAvisada_ = false;
        ultimaFalha_.clear();
        MostraAvisoConexao(kAvisoReconectado);
        // After the box: a window that could not read during the loss reads again now.
        if (DbQuiroval.connected())
            Q_EMIT Reconectado();
    }
}

QString TDmQuiroval::AvisoDeQueda(const DbError* falha) const
{
    const QString clara = falha ? FalhaEmPalavras(*falha) : QString();
    return QStringLiteral("A conexão com o banco de dados foi perdida.\r\r") +
           (clara.isEmpty() ? QString() : clara + QStringLiteral("\r\r")) +
           QStringLiteral("O programa continua tentando reconectar e avisa quando o banco de dados voltar.");
}

void TDmQuiroval::AvisaQueda(const QString& texto, bool daGravacao)
{
    quedaPendente_ = true;
    // One box a loss, whatever read met it first; a save is always answered, since its clerk must
    // know that nothing of it was saved. A box already on the screen leaves the loss to be told
    // after it, unless it is the loss's own.
    if (avisoAberto_ || (quedaAvisada_ && !daGravacao))
        return;
    quedaAvisada_ = true;
    MostraAvisoConexao(texto);
}

void TDmQuiroval::MostraAvisoConexao(const QString& texto)
{
    if (texto != kAvisoReconectado)
        GravacaoEmCurso::QuedaAvisada();
    if (avisoAberto_)
        return;
    struct Fecha {
        bool& aberto;
        ~Fecha() { aberto = false; }
    } fecha{avisoAberto_};
    avisoAberto_ = true;
    // A timer does not fire again while its own slot waits: when the check's tick shows this box,
    // the reconnection would stop behind it. Another timer carries the ticks until the box closes.
    QTimer sob;
    if (noTique_ && Timer1 && Timer1->isActive()) {
        sob.setInterval(Timer1->interval());
        connect(&sob, &QTimer::timeout, this, &TDmQuiroval::Timer1Timer);
        sob.start();
    }
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

QString TDmQuiroval::BuscaMercVendas(const QString& produto)
{
    IBQuery2->setSql(QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC"));
    IBQuery2->setParam(QStringLiteral("CDMRC"), produto);
    IBQuery2->open();
    return IBQuery2->eof() ? QString() : IBQuery2->field(0).asString();
}

void TDmQuiroval::FechaQuery()
{
    for (Query* q : consultas())
        if (q->active())
            q->close();
}
