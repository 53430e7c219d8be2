// The work-time stamp dialogs: the worker name of this workstation, the start-up ask
// flag, and the break window shown while a work break runs.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

// "Aikaleiman työntekijän nimi...": edits the first line of "ttnimi.oma".
class frmTyontekijanNimi : public forms::Form {
  public:
    frmTyontekijanNimi();

    forms::Label lblSelitys{this, "lblSelitys", {240, 180, 6240, 900}};
    forms::Label lblNimi{this, "lblNimi", {240, 1275, 2895, 255}};
    forms::TextBox txtTyontekijanNimi{this, "txtTyontekijanNimi", {3240, 1230, 3240, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 1800, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5265, 1800, 1215, 375}};

  protected:
    void Form_Load() override;

  private:
    void tallenna();
};

// "Aikaleiman työntekijännimen kysyminen...": whether start-up asks the name every time.
class frmTyontekijanNimenKysyminen : public forms::Form {
  public:
    frmTyontekijanNimenKysyminen();

    forms::Label lblSelitys{this, "lblSelitys", {240, 180, 6240, 900}};
    forms::CheckBox chkKysyAinaUudelleen{this, "chkKysyAinaUudelleen", {240, 1245, 6240, 285}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 1800, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5265, 1800, 1215, 375}};

  protected:
    void Form_Load() override;
};

// Shown modally for the length of a work break.
class frmTauko : public forms::Form {
  public:
    frmTauko();

    forms::Label lblTauko{this, "lblTauko", {240, 240, 3840, 285}};
    forms::CommandButton cmdLopetaTauko{this, "cmdLopetaTauko", {1200, 780, 1935, 375}};
};

// The long explanation both worker-name dialogs show.
QString aikaleimanSelitys();
