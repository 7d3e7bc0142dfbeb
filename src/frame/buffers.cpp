// Storage of the result buffers declared in buffers.h.
#include "frame/buffers.h"

namespace korvel::Commfunc {
// Two bytes leave room for one character and the terminating null.
char mod10resp[2];
char mod11resp[2];
char dvm11resp[2];
char dvmresp[2];
char rstr[19];
char bufstr[512];
}  // namespace korvel::Commfunc

namespace korvel::frfunc {
char buffresp[257];
char mod97resp[34];
char cabbuff[257];
char s8nbuff[9];
char rtbuff[257];
// Sized for the longest refusal of MOISLONG: nine characters of "Invalide:", seven of the argument
// and the null make 17.
char moisbuff[17];
}  // namespace korvel::frfunc

namespace korvel::Imprel {
char ret[2];
}  // namespace korvel::Imprel

namespace korvel::PrintK32 {
// Half the size of the bufcad in Korvel32, so a length that fits there can overrun this one.
char bufcad[256];
char cadsai[512];
char destino[256];
char s_aux[2];
char bufstr[140];
}  // namespace korvel::PrintK32

namespace korvel::Korvel32 {
char cdg[10];
char buffstr[512];
char bufcad[512];
char bufcad2[512];
char bstring[101];
char bra11resp[2];
char valorresp[15];
char mod11resp[2];
char psaida[100];
char resp[2];
char destX[512];
char bufstr[512];
char respcesp[27];
char respp[2048];
char retorno[1024];
char presp[3];
// SNOOZE answers with one blank, which with its null fills both bytes.
char mod10resp[2];
char strlkp[100];
char tfld[2];
char slog[2];
char zind[12];
char dig[2];
char bcoderesp[100];
}  // namespace korvel::Korvel32
