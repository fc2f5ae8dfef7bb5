// DNS-SD discovery of network printers needs a running Avahi daemon. Without one, PAPPL 1.3
// still asks Avahi for a service browser, and Avahi aborts the process on the missing client.
// This program's own avahi_service_browser_new stands in front of Avahi's: without a client it
// returns no browser (Avahi's failure result), so that discovery finds nothing and the rest
// goes on; with a client it is Avahi's.
#pragma once

namespace qdpappl {

// Whether the Avahi daemon answers now.
bool DnssdDaemonAnswers();

}  // namespace qdpappl
