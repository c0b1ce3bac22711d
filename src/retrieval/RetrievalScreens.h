#pragma once
// The tab screens of the retrieval library, registered for the main window.
void RegisterRetrievalScreens();
