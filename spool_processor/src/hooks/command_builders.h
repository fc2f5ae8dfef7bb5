// The document and page commands of the job, asked of the printer command module into the
// command buffer; commandLength says how many bytes wait there.
#pragma once

#include "hooks/spl_context.h"

// Start of document: the document commands, and the colour table of the job's colour mode.
BOOL CreateStartDocCommand(SplContext* context);
// Start of a page: commands only when the settings changed since the last page.
BOOL CreateStartPageCommand(SplContext* context);
// End of page: the layout-frame command unless LayoutFrame is 1, then the end-of-page commands.
BOOL CreateEndPageCommand(SplContext* context);
// End of document; the colour table ends with it.
BOOL CreateEndDocCommand(SplContext* context);
BOOL CreateAbortDocCommand(SplContext* context);
