/*
 * Lists one client's GRAU rows and opens TFrm_Detalhesgrau to include or alter them. The
 * constructor points the shared Qr_Grau at the client and describes table, key and columns to the
 * list base. CriaDetalhe makes the editor; the include path fills it with today's dates, while
 * PreencheDetalhe copies the current row into it.
 */
#include "partners/ConsultaGrau.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/Unt_Detalhesgrau.h"
#include "platform/Dialogs.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>

TFrm_ConsultaGrau* Frm_ConsultaGrau = nullptr;

TFrm_ConsultaGrau::TFrm_ConsultaGrau(const QVariant& cdclie, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Grau, parent), Cliente(cdclie)
{
    setObjectName(QStringLiteral("Frm_ConsultaGrau"));
    Tabela = QStringLiteral("GRAU");
    CampoChave = QStringLiteral("CDCLIE;DATA;TSO");
    TituloBarra = QStringLiteral("Grau ");
    Colunas = {{QStringLiteral("CDCLIE"), QStringLiteral("Código do Cliente")},
               {QStringLiteral("TSO"), QStringLiteral("Nº do TSO"), 100},
               {QStringLiteral("DATA"), QStringLiteral("Data")},
               {QStringLiteral("MEDICO"), QStringLiteral("Nome do médico/Profissional"), 520}};
    DestacaTitulos = false;
    CaptionInclusao = QStringLiteral("Inclusão");
    CaptionAlteracao = QStringLiteral("Alteração");
    // The query belongs to the data module and may still be open on another client, so it is
    // closed before its SQL and parameter change.
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("select GRAU.* from GRAU join CLIENTES on CLIENTES.CDCLIE = GRAU.CDCLIE"
                                    " where GRAU.CDCLIE = :CdClie order by GRAU.DATA, GRAU.TSO"));
    Qr_Lista->setParam(QStringLiteral("CdClie"), Cliente);
    Qr_Lista->setDisplayFormat(QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));
    // Printing and the titles' search do nothing here.
    TFrameBase1->Tblistar->setEnabled(false);
    disconnect(Dbg_Grid->horizontalHeader(), nullptr, this, nullptr);
}

TFrm_ConsultaGrau::~TFrm_ConsultaGrau()
{
    if (Frm_ConsultaGrau == this)
        Frm_ConsultaGrau = nullptr;
}

TDetalheCadastro* TFrm_ConsultaGrau::CriaDetalhe()
{
    // The global is set along with the result, so it names the newest editor. The editor takes the
    // client's code from here, since the grid may have no row to read it from.
    return Frm_Detalhesgrau = new TFrm_Detalhesgrau(Cliente, this);
}

void TFrm_ConsultaGrau::TFrameBase1TbIncluirClick()
{
    // The cast holds because CriaDetalhe above builds this very type; an override must keep to it.
    auto* d = static_cast<TFrm_Detalhesgrau*>(CriaDetalhe());
    d->setWindowTitle(CaptionInclusao);
    d->QueryLista = Qr_Lista;
    // A new prescription is dated as its consultation unless the user picks another day.
    d->Dtp_Data->setDate(QDate::currentDate());
    d->Dtp_DataReceita->setDate(QDate::currentDate());
    d->LblComis->clear();
    ui::modal(d);
}

void TFrm_ConsultaGrau::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    auto& d = static_cast<TFrm_Detalhesgrau&>(detalhe);
    // The base fills the editor first, so that the two moments set below are the ones that stay.
    // DATA is part of CampoChave: a row stored at 14:30 must keep its 14:30 in the editor, which a
    // bare date would drop.
    TListaCadastro::PreencheDetalhe(d);
    // The stored moments as they are: the key is compared exactly.
    d.Dtp_Data->setDateTime(Qr_Lista->fieldByName(QStringLiteral("DATA")).asDateTime());
    d.Dtp_DataReceita->setDateTime(Qr_Lista->fieldByName(QStringLiteral("DATARECEITA")).asDateTime());
}

QString TFrm_ConsultaGrau::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir este lançamento ") + QStringLiteral(" ?");
}

void TFrm_ConsultaGrau::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Shift is held back from the base handler; the other keys keep their meaning in the list.
    if (tecla != Qt::Key_Shift)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}
