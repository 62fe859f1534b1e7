#include "partners/Unt_RelAniversario.h"
#include "core/ClientesRepresentante.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/RelatoriosClientes.h"
#include "platform/BrLocale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TFrm_RelAniversario* Frm_RelAniversario = nullptr;

namespace {

// A code typed into a numeric code edit: none when it is not a whole number.
std::optional<qint64> AniversarioCodigoNumerico(const QLineEdit* edit)
{
    bool ok = false;
    const qint64 v = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

TFrm_RelAniversario::TFrm_RelAniversario(QWidget* parent)
    : QDialog(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelAniversario"));
    setWindowTitle(QStringLiteral("Aniversariantes"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(665, 290);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Aniversariantes "));

    int linha = 0;
    const auto filtro = [&](const char* nome, const char* rotulo, QPushButton** botao, const char* nomeBotao,
                            QLabel** descricao) {
        const int topo = 80 + 28 * linha++;
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setGeometry(8, topo + 3, 190, 17);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(200, topo, 60, 23);
        if (botao) {
            *botao = new QPushButton(QStringLiteral("..."), this);
            (*botao)->setObjectName(QString::fromLatin1(nomeBotao));
            (*botao)->setGeometry(264, topo, 24, 23);
            *descricao = new QLabel(this);
            (*descricao)->setGeometry(294, topo + 3, 360, 17);
        }
        return e;
    };
    Edt_EstEntr = filtro("Edt_EstEntr", "Estado ..............................", &BtnEstOutro1, "BtnEstOutro1", &LblUfOutros1);
    Edt_CidEntr = filtro("Edt_CidEntr", "Cidade  .............................", &BtnCidOutro1, "BtnCidOutro1", &LblCidadeOutros1);
    Edt_baiEntr = filtro("Edt_baiEntr", "Bairro ...............................", &BtnBaiOutro1, "BtnBaiOutro1", &LblBaiOutros1);
    Edt_CdClie = filtro("Edt_CdClie", "Cliente ..............................", &BtnCliente1, "BtnCliente1", &LblCliente1);
    Edt_CdCom = filtro("Edt_CdCom", "Representante .................", &BtnComissionado1, "BtnComissionado1", &LblComissionado1);
    Datai = filtro("Datai", "Dia/Mês inicial..................", nullptr, nullptr, nullptr);
    Dataf = filtro("Dataf", "Dia/Mês final....................", nullptr, nullptr, nullptr);
    Edt_EstEntr->setMaxLength(2);
    Edt_CdCom->setMaxLength(3);
    connect(Edt_EstEntr, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != br::maiusculas(t))
            Edt_EstEntr->setText(br::maiusculas(t));
    });
    for (QLineEdit* e : {Edt_CidEntr, Edt_baiEntr, Edt_CdClie})
        AceitaSoNumeros(e);
    for (QLineEdit* e : {Datai, Dataf})
        e->setInputMask(QStringLiteral("99/99;_"));
    // Leaving a code edit shows the name of its code (or says it was not found).
    for (QLineEdit* e : {Edt_EstEntr, Edt_CidEntr, Edt_baiEntr, Edt_CdClie, Edt_CdCom})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (isVisible() && !fechando_)
                protegido([&] { DescricoesF2(); });
        });
    new TTeclasFiltroCliente(this, {Edt_EstEntr, Edt_CidEntr, Edt_baiEntr, Edt_CdClie, Edt_CdCom, Datai, Dataf},
                             [this] { TFrame11TbListarClick(); }, [this] { TFrame11TbFecharClick(); });

    connect(BtnEstOutro1, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem6Click(); }); });
    connect(BtnCidOutro1, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem5Click(); }); });
    connect(BtnBaiOutro1, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem4Click(); }); });
    connect(BtnCliente1, &QPushButton::clicked, this, [this] { protegido([&] { BtnCliente1Click(); }); });
    connect(BtnComissionado1, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem10Click(); }); });
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });
    MontaRelatorio();
}

TFrm_RelAniversario::~TFrm_RelAniversario()
{
    if (Frm_RelAniversario == this)
        Frm_RelAniversario = nullptr;
}

void TFrm_RelAniversario::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    move(105, 113);
    protegido([&] { DescricoesF2(); });
    Edt_EstEntr->setFocus();
}

void TFrm_RelAniversario::closeEvent(QCloseEvent* event)
{
    fechando_ = true;
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    for (Query* q : {DmQuiroval->Qr_Estado, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Func,
                     DmQuiroval->Qr_ClientesConsultas})
        q->close();
    QDialog::closeEvent(event);
}

bool TFrm_RelAniversario::DescricoesF2()
{
    Database& db = DmQuiroval->DbQuiroval;
    struct Codigo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        bool numerico;
        const char* mensagem;
    };
    const Codigo codigos[] = {
        {Edt_EstEntr, LblUfOutros1, "DescrEst", "CdEst", "Estado", false, "O código do estado não foi encontrado."},
        {Edt_baiEntr, LblBaiOutros1, "Bairro", "CodBai", "Bairro", true, "O código do bairro não foi encontrado."},
        {Edt_CdClie, LblCliente1, "Nome", "Cdclie", "Clientes", true, "O código do cliente não foi encontrado."},
        {Edt_CidEntr, LblCidadeOutros1, "Cidade", "CodCid", "Cidade", true, "O código da cidade não foi encontrado."},
        {Edt_CdCom, LblComissionado1, "NomeComis", "CDCOM", "comis", false, "O código do representante não foi encontrado."},
    };
    for (const Codigo& c : codigos) {
        if (c.edit->text().trimmed().isEmpty()) {
            c.rotulo->clear();
            continue;
        }
        const QString campo = QString::fromLatin1(c.campo), chave = QString::fromLatin1(c.chave),
                      tabela = QString::fromLatin1(c.tabela);
        QString nome;
        if (!c.numerico)
            nome = BuscaCampo(campo, chave, tabela, db, c.edit->text());
        else if (AniversarioCodigoNumerico(c.edit))
            nome = BuscaCampoNumerico(campo, chave, tabela, db, c.edit->text());
        c.rotulo->setText(nome);
        if (nome.isEmpty()) {
            AvisoUsuario(QString::fromUtf8(c.mensagem), QStringLiteral("OK"), QStringLiteral("I"));
            c.edit->setFocus();
            return false;
        }
    }
    return true;
}

void TFrm_RelAniversario::MontaRelatorio()
{
    QuickRep1.documentTitle = QString::fromUtf8("Relatório de aniversariantes");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.margins = {10, 10, 10, 10};

    report::Band& cab = QuickRep1.pageHeader(92);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QString::fromUtf8("Relatório de aniversariantes"), 0, 26).fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QString::fromUtf8("Página :"), 650, 4);
    cab.addSystemData(report::SysKind::PageNumber, 738, 4).alignRight();
    cab.addHLine(0, 50);
    for (auto [texto, x, y] : {std::tuple{"Código", 0, 54}, {"Nome/Razão", 60, 54}, {"CPF", 340, 54}, {"Endereço", 450, 54},
                               {"Bairro", 0, 70}, {"Cidade", 130, 70}, {"Estado", 260, 70}, {"Cep", 300, 70},
                               {"Telefone", 380, 70}, {"Celular", 490, 70}, {"Dt.Aniversário", 600, 70}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold();
    cab.addHLine(0, 88);

    report::Band& det = QuickRep1.detail(*Qr_Relatorio, 46);
    det.name = QStringLiteral("QRBand7");
    det.font = QuickRep1.font;
    det.font->setPointSizeF(7);
    det.font->setBold(true);
    det.addField(QStringLiteral("CDCLIE"), 0, 0, 55);
    det.addField(QStringLiteral("NOME"), 60, 0, 275).fontSize(6);
    LBlCpf = &det.addLabel(QString(), 340, 0, 105);
    LblLogradouro = &det.addLabel(QString(), 450, 0, 290);
    det.addField(QStringLiteral("BAIRRO"), 0, 14, 125);
    det.addField(QStringLiteral("CIDADE"), 130, 14, 125);
    det.addField(QStringLiteral("ESTRES"), 260, 14, 35);
    LblCep = &det.addLabel(QString(), 300, 14, 75);
    det.addField(QStringLiteral("FONERES"), 380, 14, 105);
    det.addField(QStringLiteral("CELRES"), 490, 14, 105);
    det.addField(QStringLiteral("NASCIMENTO"), 600, 14, 80).format(QStringLiteral("dd/mm/yyyy"));
    det.addLabel(QStringLiteral("E-Mail :"), 0, 28);
    det.addField(QStringLiteral("EMAIL"), 50, 28, 400).fontSize(6);
    det.addHLine(0, 42);
    det.beforePrint = [this](report::Band&, bool&) { QRBand7BeforePrint(); };

    report::Band& sum = QuickRep1.summary(30);
    sum.name = QStringLiteral("QRBand3");
    sum.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 6).bold().fontSize(14);
    LblQuantidade = &sum.addLabel(QString(), 300, 6);
    LblQuantidade->bold().fontSize(14);
    sum.beforePrint = [this](report::Band&, bool&) { LblQuantidade->setText(QString::number(quantidade_)); };
}

void TFrm_RelAniversario::QRBand7BeforePrint()
{
    Query& q = *Qr_Relatorio;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    LBlCpf->setText(texto("TIPO") != QLatin1String("F") ? FormataCnpj(texto("CGC")) : FormataCpf(texto("CPF")));
    LblCep->setText(FormataCep(texto("CEPRES")));
    LblLogradouro->setText(texto("LOGRADOURO").trimmed() + QStringLiteral("  ") + texto("ENDRES").trimmed()
                           + QString::fromUtf8("  Nº ") + texto("NUMERO") + QLatin1Char(' ') + texto("COMPLEMENTO").trimmed());
}

bool TFrm_RelAniversario::Monta()
{
    // Both boxes are checked before anything reaches the database.
    DiaMes de, ate;
    if (!LeJanelaDiaMes(Datai, Dataf, de, ate) || !DescricoesF2())
        return false;
    Query& q = *Qr_Relatorio;
    q.close();
    QStringList sql{
        QStringLiteral("select CLIENTES.*, BAIRRO.BAIRRO, CIDADE.CIDADE, ESTADO.DESCREST from CLIENTES"),
        QStringLiteral(" left join BAIRRO on CLIENTES.BAIRES = BAIRRO.CODBAI"),
        QStringLiteral(" left join CIDADE on CLIENTES.CIDRES = CIDADE.CODCID"),
        QStringLiteral(" left join ESTADO on CLIENTES.ESTRES = ESTADO.CDEST"),
        QStringLiteral(" where extract(day from CLIENTES.NASCIMENTO) between :dia1 and :dia2"),
        QStringLiteral(" and extract(month from CLIENTES.NASCIMENTO) between :mes1 and :mes2"),
    };
    struct Filtro {
        QLineEdit* edit;
        const char* condicao;
        const char* parametro;
        bool numerico;
    };
    const Filtro filtros[] = {
        {Edt_EstEntr, " and CLIENTES.ESTRES = :Estado", "Estado", false},
        {Edt_CidEntr, " and CLIENTES.CIDRES = :Cidade", "Cidade", true},
        {Edt_baiEntr, " and CLIENTES.BAIRES = :Bairro", "Bairro", true},
        {Edt_CdClie, " and CLIENTES.CDCLIE = :Cliente", "Cliente", true},
        {Edt_CdCom, " and CLIENTES.CDCOM = :Representante", "Representante", false},
    };
    for (const Filtro& f : filtros)
        if (!f.edit->text().trimmed().isEmpty())
            sql << QString::fromLatin1(f.condicao);
    sql << QStringLiteral(" order by extract(month from CLIENTES.NASCIMENTO), extract(day from CLIENTES.NASCIMENTO),"
                          " CLIENTES.NOME");
    QVariantMap restricao;
    if (!RestringeLinhasClientes(sql, restricao))
        return false;
    q.setSql(sql.join(QString()));
    for (auto it = restricao.cbegin(); it != restricao.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(QStringLiteral("dia1"), de.dia);
    q.setParam(QStringLiteral("dia2"), ate.dia);
    q.setParam(QStringLiteral("mes1"), de.mes);
    q.setParam(QStringLiteral("mes2"), ate.mes);
    for (const Filtro& f : filtros) {
        if (f.edit->text().trimmed().isEmpty())
            continue;
        const QString nome = QString::fromLatin1(f.parametro);
        if (f.numerico)
            q.setParam(nome, *AniversarioCodigoNumerico(f.edit));
        else
            q.setParam(nome, f.edit->text().trimmed());
    }
    q.open();
    if (q.eof()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados clientes com os dados informados."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    quantidade_ = q.recordCount();
    q.first();
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    return true;
}

void TFrm_RelAniversario::TFrame11TbListarClick()
{
    protegido([&] {
        if (Monta())
            QuickRep1.preview(this);
    });
}

void TFrm_RelAniversario::TFrame11TbFecharClick()
{
    close();
}

void TFrm_RelAniversario::MenuItem6Click()
{
    AbreBusca({DmQuiroval->Qr_Estado, QStringLiteral("select * from estado"), QStringLiteral("Estado"), {}, {},
               QStringLiteral(" order by Cdest"), {{QStringLiteral("cdest"), QStringLiteral("Sigla")},
                                                   {QStringLiteral("DescrEst"), QStringLiteral("Estado"), 835}},
               QStringLiteral("CdEst"), QStringLiteral("DescrEst"), QStringLiteral("Estados"), {}, false, {}},
              Edt_EstEntr, LblUfOutros1);
}

void TFrm_RelAniversario::MenuItem5Click()
{
    AbreBusca({DmQuiroval->Qr_Cidade, QStringLiteral("select * from cidade"), QStringLiteral("cidade"), {}, {},
               QStringLiteral(" order by codcid"), {{QStringLiteral("cidade"), QStringLiteral("Cidade"), 900}},
               QStringLiteral("CodCid"), QStringLiteral("cidade"), QStringLiteral("Cidades"), {}, false, {}},
              Edt_CidEntr, LblCidadeOutros1);
}

void TFrm_RelAniversario::MenuItem4Click()
{
    AbreBusca({DmQuiroval->Qr_Bairro, QStringLiteral("select * from Bairro "), QStringLiteral("bairro"), {}, {},
               QStringLiteral(" order by codBai"), {{QStringLiteral("bairro"), QStringLiteral("Bairro"), 900}},
               QStringLiteral("CodBai"), QStringLiteral("Bairro"), QStringLiteral("Bairros"), {}, false, {}},
              Edt_baiEntr, LblBaiOutros1);
}

void TFrm_RelAniversario::BtnCliente1Click()
{
    // Only active clients are offered, and only the user's.
    BuscaTelaCampo busca{DmQuiroval->Qr_ClientesConsultas,
               QStringLiteral("select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes where status='A' "),
               QStringLiteral("Clientes"), QStringLiteral("cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES"),
               QStringLiteral("where status='A'"), QStringLiteral(" order by CdClie"),
               {{QStringLiteral("cdclie"), QString::fromUtf8("Código"), 60},
                {QStringLiteral("Nome"), QString::fromUtf8("Nome/Razão Social"), 310},
                {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 250},
                {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                {QStringLiteral("CPF"), QStringLiteral("CPF "), 140}},
               QStringLiteral("CdClie"), QStringLiteral("Nome"), QStringLiteral("Clientes"), {}, false, {}};
    if (RestringeBuscaClientes(busca))
        AbreBusca(busca, Edt_CdClie, LblCliente1);
}

void TFrm_RelAniversario::MenuItem10Click()
{
    AbreBusca({DmQuiroval->Qr_Func, QStringLiteral("select * from comis "), QStringLiteral("Comis"), {}, {},
               QStringLiteral(" order by CdCom"), {{QStringLiteral("cdCom"), QString::fromUtf8("Código")},
                                                   {QStringLiteral("NomeComis"), QString::fromUtf8("Descrição"), 900}},
               QStringLiteral("cdCom"), QStringLiteral("NomeComis"), QStringLiteral("Representantes"), {}, false, {}},
              Edt_CdCom, LblComissionado1);
}
