#pragma once
// The address book's list: the firm's contacts by name and telephones, the way in to their editor.
#include "core/ListaCadastro.h"

class DataSource;

class TFrm_Agenda : public TListaCadastro {
public:
    explicit TFrm_Agenda(QWidget* parent = nullptr);
    ~TFrm_Agenda() override;

    // The list's own query on AGENDA (all columns) and its data source.
    Query* Qr_Agenda;
    DataSource* Ds_Agenda;

    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

    // The telephone as the grid shows it: the digits through the mask ('#' a digit), any other
    // text as stored.
    static QString ComMascara(const QString& digitos, const QString& mascara);

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // No in-use test: the question comes after a beep.
    bool PodeExcluir() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_Agenda* Frm_Agenda;
