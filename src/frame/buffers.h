// The result buffers, grouped by the module that owns them. Each is a
// static array that lives for the whole process and starts zeroed; a
// function writes its whole answer into one of them and returns it.
// Several modules own arrays of the same name: the namespaces keep them
// apart, and functions must use the one their module owns.
#pragma once

namespace korvel::Commfunc {
extern char mod10resp[2];
extern char mod11resp[2];
extern char dvm11resp[2];
extern char dvmresp[2];
extern char rstr[19];
extern char bufstr[512];
}  // namespace korvel::Commfunc

namespace korvel::frfunc {
extern char buffresp[257];
extern char mod97resp[34];
extern char cabbuff[257];
extern char s8nbuff[9];
extern char rtbuff[257];
extern char moisbuff[17];
}  // namespace korvel::frfunc

namespace korvel::Imprel {
extern char ret[2];
}  // namespace korvel::Imprel

namespace korvel::PrintK32 {
extern char bufcad[256];
extern char cadsai[512];
extern char destino[256];
extern char s_aux[2];
extern char bufstr[140];
}  // namespace korvel::PrintK32

namespace korvel::Korvel32 {
extern char cdg[10];
extern char buffstr[512];
extern char bufcad[512];
extern char bufcad2[512];
extern char bstring[101];
extern char bra11resp[2];
extern char valorresp[15];
extern char mod11resp[2];
extern char psaida[100];
extern char resp[2];
extern char destX[512];
extern char bufstr[512];
extern char respcesp[27];
extern char respp[2048];
extern char retorno[1024];
extern char presp[3];
extern char mod10resp[2];
extern char strlkp[100];
extern char tfld[2];
extern char slog[2];
extern char zind[12];
extern char dig[2];
extern char bcoderesp[100];
}  // namespace korvel::Korvel32
