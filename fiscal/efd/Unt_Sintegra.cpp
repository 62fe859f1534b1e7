#include "fiscal/efd/Unt_Sintegra.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/VXSystem.h"
#include "fiscal/efd/CarregaTxt.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QShowEvent>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

TFrm_Sintegra* Frm_Sintegra = nullptr;

namespace {

const char* const kIntroducaoSintegra[] = {
    "Será gerado um arquivo no formato TEXTO no formato <TXT>, contendo os",
    "lançamentos fiscais do período especificado.  Este",
    "arquivo deverá ser validado pelo Validador do",
    "EFD.",
};

QDateEdit* SintegraData(QWidget* pai, const char* nome, const QString& rotulo, int x)
{
    auto* r = new QLabel(rotulo, pai);
    r->setGeometry(x, 20, 120, 16);
    auto* d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setGeometry(x, 36, 110, 21);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    r->setBuddy(d);
    return d;
}

} // namespace

TFrm_Sintegra::TFrm_Sintegra(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Sintegra"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(616, 330);

    GroupBox1 = new QGroupBox(QStringLiteral("Período"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 6, 600, 68);
    Data1 = SintegraData(GroupBox1, "Data1", QStringLiteral("Data Inicial"), 16);
    Data2 = SintegraData(GroupBox1, "Data2", QStringLiteral("Data Final"), 150);
    // An original file unless the user says it replaces one already delivered.
    ChkSubstituto = new QCheckBox(QStringLiteral("Arquivo substituto (de um arquivo já entregue)"), GroupBox1);
    ChkSubstituto->setObjectName(QStringLiteral("ChkSubstituto"));
    ChkSubstituto->setGeometry(290, 36, 300, 21);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 82, 600, 192);
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    QFont negrito = Memo1->font();
    negrito.setBold(true);
    Memo1->setFont(negrito);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));   // the tooltip colour
    Memo1->setPalette(p);
    QTextOption centrado = Memo1->document()->defaultTextOption();
    centrado.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centrado);
    QStringList introducao;
    for (const char* linha : kIntroducaoSintegra)
        introducao << QString::fromUtf8(linha);
    Memo1->setPlainText(introducao.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 281, 616, 49);
    TFrame21->Btn_Salvar->setText(QStringLiteral("          Gerar"));
    TFrame21->Btn_Salvar->setToolTip(QStringLiteral("Salvar o TXT"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { TFrame21_SairGrpClick(); });
}

TFrm_Sintegra::~TFrm_Sintegra()
{
    if (Frm_Sintegra == this)
        Frm_Sintegra = nullptr;
}

void TFrm_Sintegra::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrm_Sintegra::FormShow()
{
    Data1->setDate(QDate::currentDate());
    Data2->setDate(QDate::currentDate());
    move(105, 113);
}

void TFrm_Sintegra::TFrame21Btn_SalvarClick()
{
    // The file is replaced without a question, as the window always did.
    const QString arquivo = ui::saveFileName(this, QStringLiteral("Salvando arquivo magnético..."), caminhos::local(PastaExe),
                                             QStringLiteral("Arquivos de Texto (*.txt);;Todos os Arquivos (*)"),
                                             QStringLiteral("txt"), false);
    if (arquivo.isEmpty())
        return;
    Memo1->clear();
    efd::CarregaTxt gerador(DmQuiroval->DbQuiroval, Frm_principal ? Frm_principal->CodigoEmpresa() : QString(), Data1->date(),
                            Data2->date());
    gerador.substituto = ChkSubstituto->isChecked();
    gerador.progresso = [this](const QString& linha) { Memo1->append(linha); };
    gerador.Gera(arquivo);
    AvisoUsuario(QStringLiteral("O txt foi gerado na pasta solicitada. Não se esqueça de usar o validador da receita para "
                                "envia-lo corretamente."),
                 QStringLiteral("OK"), QStringLiteral("I"));
    // An NF-e is declared by its access key: the purchases kept without one are not in the file.
    if (!gerador.ComprasSemChave().isEmpty())
        AvisoUsuario(QStringLiteral("As compras abaixo não têm a chave de acesso da NF-e gravada e ficaram fora do bloco C do "
                                    "arquivo:\r%1").arg(gerador.ComprasSemChave().join(QLatin1Char('\r'))),
                     QStringLiteral("OK"), QStringLiteral("A"));
}

void TFrm_Sintegra::TFrame21_SairGrpClick()
{
    close();
}

void TFrm_Sintegra::done(int resultado)
{
    QDialog::done(resultado);
    deleteLater();
}

void RegistraJanelaEfd()
{
    RegistraEntradaMenu(QStringLiteral("Efd"), [](TFrm_principal&) {
        auto* janela = Frm_Sintegra = new TFrm_Sintegra;
        janela->setWindowTitle(QStringLiteral("EFD - Escrituração Fiscal Digital"));
        ui::modal(janela);   // the window frees itself when it closes
    });
}
