// DNS-SD discovery of network printers (PAPPL's "dnssd" devices) needs a running Avahi daemon;
// without one PAPPL's browsing aborts the process. Where no daemon answers at start, the dnssd
// scheme lists nothing and its devices fail to open with a message, and the rest goes on.
#pragma once

namespace qdpappl {

// Whether the Avahi daemon answers now.
bool DnssdDaemonAnswers();

// Turns the dnssd device scheme off (see above).
void DisableDnssdDevices();

}  // namespace qdpappl
