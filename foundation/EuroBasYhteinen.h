// The shared library module EuroBasYhteinen: number helpers kin to EuroBasYht2's, the
// currency switch, capitalisation, web-address encoding and the temporary folder.
#pragma once
#include <QString>
#include <QVariant>

namespace EuroBasYhteinen {

double fe_yleisvalNull(const QVariant& value);
QString fe_yleisValString(const QString& text);
double fe_LiukulukuYhteenlasku(double a, double b);
int fe_Desimaaleja(double value);
void se_VaihdaRahayksikko();
QString fe_IsotAlkukirjaimet(const QString& text);

QString fe_UrlKoodaus(const QVariant& value);
QString fe_TavuHeksana(int byte);

// The private temporary folder of the user, ending in "/".
QString fe_TempHakemisto();

} // namespace EuroBasYhteinen
