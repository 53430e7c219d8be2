// The permanent-sort dialog: the field and the order in which the register table is
// rewritten.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmAakkosta : public forms::Form {
  public:
    frmAakkosta();

    forms::Label lblKentat{this, "lblKentat", {120, 120, 4200, 255}};
    forms::ComboBox lstKentat{this, "lstKentat", {120, 375, 4200, 315}};
    forms::Frame fraSuunta{this, "fraSuunta", {120, 840, 4200, 1935}};
    forms::OptionButton optNouseva{&fraSuunta, "optNouseva", {120, 240, 3960, 300}};
    forms::OptionButton optLaskeva{&fraSuunta, "optLaskeva", {120, 570, 3960, 300}};
    forms::OptionButton optNumeerinen{&fraSuunta, "optNumeerinen", {120, 900, 3960, 300}};
    forms::OptionButton optPaikkaNouseva{&fraSuunta, "optPaikkaNouseva", {120, 1230, 3960, 300}};
    forms::OptionButton optPaikkaLaskeva{&fraSuunta, "optPaikkaLaskeva", {120, 1560, 3960, 300}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 2940, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2985, 2940, 1335, 375}};

    // The order word of the chosen option for EuroBasYhteinen::se_JarjestaTaulu.
    QString jarjestysSana() const;

  protected:
    void Form_Activate() override;
};
